// Turns the collection's scroll view into a paged scroller: pages side by side (or stacked),
// a quick swipe flips one page, a slow drag snaps to the nearest, the content glides to its page,
// previous and next buttons, page dots, and the Left and Right keys. Tells the collection screen
// which page is in view.
#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace sw {

class KnifeShop;

class PageView : public Component, public ui::IBeginDragHandler, public ui::IDragHandler, public ui::IEndDragHandler {
public:
    // Authored.
    // Replaced at start by the page of the equipped knife.
    int startingPage = 0;
    // Seconds: a drag shorter than this can be a quick swipe.
    float fastSwipeThresholdTime = 0.3f;
    // Content units a quick swipe must exceed.
    int fastSwipeThresholdDistance = 100;
    // Each frame covers decelerationRate x frame time (at most 1) of the way left.
    float decelerationRate = 10;
    ObjRef prevButton;
    ObjRef nextButton;
    SpriteRef unselectedPage;
    SpriteRef selectedPage;
    Ref<ui::RectTransform> pageSelectionIcons;
    Ref<KnifeShop> shop;

    static void fields(Fields<PageView>& f);

    void NextScreen();
    void PreviousScreen();
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    int GetNearestPage() const;
    void SetPagePositions();
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    void ScaleMidlePage();

    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool gliding() const { return _lerp; }
    const std::vector<Vec2>& pagePositions() const { return _pagePositions; }

    void onBeginDrag(const ui::PointerEventData& e) override;
    void onDrag(const ui::PointerEventData& e) override;
    void onEndDrag(const ui::PointerEventData& e) override;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    // Shows the previous and next buttons only where there is a page to go to.
    void showButtons();
    Vec2 contentPosition() const;

    int _fastSwipeThresholdMaxLimit = 0;
    Ref<ui::ScrollRect> _scrollRectComponent;
    Ref<ui::RectTransform> _scrollRectRect;
    Ref<ui::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    Vec2 _lerpTo;
    std::vector<Vec2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0;
    Vec2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<Ref<ui::Image>> _pageSelectionImages;
};

}  // namespace sw
