/*
 * Lays the children of a scroll view's content out as equal pages and moves the content so that
 * one of them is in view. Buttons, keys and the end of a drag lead to LerpToPage, which records
 * the target page at once and leaves the movement to onUpdate. KnifeShop hears of a page along two
 * paths: from ScaleMidlePage when the current page is set or changed, and, with the dots on, from
 * SetPageSelection when the nearest page changes. onStart has to measure the pages before it picks
 * one, because SetPage and LerpToPage do nothing without positions.
 */
#include "collection/PageView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "collection/KnifeShop.h"
#include "collection/ShopConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "services/SoundManager.h"

namespace sw {

void PageView::fields(Fields<PageView>& f) {
    f.add("startingPage", &PageView::startingPage)
        .add("fastSwipeThresholdTime", &PageView::fastSwipeThresholdTime)
        .add("fastSwipeThresholdDistance", &PageView::fastSwipeThresholdDistance)
        .add("decelerationRate", &PageView::decelerationRate)
        .add("prevButton", &PageView::prevButton)
        .add("nextButton", &PageView::nextButton)
        .add("unselectedPage", &PageView::unselectedPage)
        .add("selectedPage", &PageView::selectedPage)
        .add("pageSelectionIcons", &PageView::pageSelectionIcons)
        .add("shop", &PageView::shop);
}

void PageView::onCreate() {
    _scrollRectComponent = getComponent<ui::ScrollRect>();
    _scrollRectRect = getComponent<ui::RectTransform>();
}

Vec2 PageView::contentPosition() const {
    ui::RectTransform* c = _container.get();
    return c ? c->anchoredPosition() : Vec2{};
}

void PageView::onStart() {
    ui::ScrollRect* scroll = _scrollRectComponent.get();
    _container = scroll ? scroll->content : Ref<ui::RectTransform>();
    ui::RectTransform* container = _container.get();
    // Counted once: a child added later gets no position, and LerpToPage clamps to this count.
    // Without a content object it is 0.
    _pageCount = container ? container->gameObject()->childCount() : 0;
    if (scroll && scroll->horizontal && !scroll->vertical) {
        _horizontal = true;
    } else if (scroll && scroll->vertical && !scroll->horizontal) {
        _horizontal = false;
    } else {
        log::warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;
    SetPagePositions();
    startingPage = ShopConfig::Instance().shopSelected;
    SetPage(startingPage);
    InitPageSelection();
    // A saved page the scroller does not have was clamped by SetPage; the dots light that page.
    SetPageSelection(_currentPage);
    // The arrows click like every other button; swipes and keys turn the page silently.
    if (SceneObject* next = nextButton.get())
        if (ui::Button* b = next->getComponent<ui::Button>()) b->onClick.add([self = Ref<PageView>(this)] {
            SoundManager::PlayButtonClick();
            // Only the page turn needs the scroller, so the click sounds even when the Ref yields
            // null.
            if (PageView* p = self.get()) p->NextScreen();
        });
    if (SceneObject* prev = prevButton.get())
        if (ui::Button* b = prev->getComponent<ui::Button>()) b->onClick.add([self = Ref<PageView>(this)] {
            SoundManager::PlayButtonClick();
            if (PageView* p = self.get()) p->PreviousScreen();
        });
}

// Centres the row of pages on 0; the content position that shows a page is that page's own
// position negated. Three pages in a view 800 wide: total is 2400, the pages sit at -800, 0 and
// 800, and the stored content positions are 800, 0 and -800.
void PageView::SetPagePositions() {
    ui::RectTransform* view = _scrollRectRect.get();
    ui::RectTransform* container = _container.get();
    _pagePositions.clear();
    if (!view || !container) return;
    const int size = int(_horizontal ? view->width() : view->height());
    // A drag of a whole page or more does not count as a quick swipe; onEndDrag then goes to the
    // nearest page.
    _fastSwipeThresholdMaxLimit = size;
    const int total = _pageCount * size;
    if (_horizontal) {
        container->setSizeDelta({float(total), 0});
        container->setAnchoredPosition({float(total / 2), 0});
    } else {
        container->setSizeDelta({0, float(total)});
        container->setAnchoredPosition({0, float(total / 2)});
    }
    for (int i = 0; i < _pageCount; ++i) {
        ui::RectTransform* page = ui::rectOf(container->gameObject()->child(i));
        const float at = float(size / 2 - total / 2 + i * size);
        const Vec2 pos = _horizontal ? Vec2{at, 0} : Vec2{0, at};
        if (page) page->setAnchoredPosition(pos);
        _pagePositions.push_back({-pos.x, -pos.y});
    }
}

void PageView::SetPage(int aPageIndex) {
    // Also keeps std::clamp valid: with no pages its upper bound would be -1, below the lower one.
    if (_pagePositions.empty()) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    if (ui::RectTransform* c = _container.get()) c->setAnchoredPosition(_pagePositions[size_t(aPageIndex)]);
    _currentPage = aPageIndex;
    ScaleMidlePage();
}

// _currentPage changes before the content has moved, so a second tap during a glide counts on from
// the target: two fast taps on next at page 0 head for page 2. Called with the current page, it
// glides back into place without selecting the shop page again.
void PageView::LerpToPage(int aPageIndex) {
    if (_pagePositions.empty()) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _lerpTo = _pagePositions[size_t(aPageIndex)];
    _lerp = true;
    const bool changed = aPageIndex != _currentPage;
    _currentPage = aPageIndex;
    if (changed) ScaleMidlePage();
    showButtons();
}

void PageView::showButtons() {
    if (SceneObject* prev = prevButton.get()) prev->setActive(_currentPage > 0);
    if (SceneObject* next = nextButton.get()) next->setActive(_currentPage < _pageCount - 1);
}

void PageView::ScaleMidlePage() {
    ui::RectTransform* container = _container.get();
    if (!container) return;
    // Each page gets the same scale of 1; what depends on the current page is the SelectShop call
    // below.
    for (SceneObject* page : container->gameObject()->children()) page->setLocalScale({1, 1, 1});
    if (container->gameObject()->child(_currentPage))
        if (KnifeShop* s = shop.get()) s->SelectShop(_currentPage);
}

void PageView::NextScreen() {
    ui::RectTransform* container = _container.get();
    if (container && _currentPage < container->gameObject()->childCount() - 1) LerpToPage(_currentPage + 1);
}

void PageView::PreviousScreen() {
    if (_currentPage != 0) LerpToPage(_currentPage - 1);
}

// Squared distances order like real ones and need no root. Exactly between two pages the lower
// index wins, since only a strictly smaller distance replaces the best; without positions the
// answer is _currentPage.
int PageView::GetNearestPage() const {
    const Vec2 at = contentPosition();
    int best = _currentPage;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        const Vec2 d = at - _pagePositions[i];
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

void PageView::onUpdate() {
    // The keyboard's arrows page like the buttons while the scroller is on screen.
    if (input::keyDown(input::Key::Right)) NextScreen();
    if (input::keyDown(input::Key::Left)) PreviousScreen();
    if (!_lerp) return;
    ui::RectTransform* container = _container.get();
    if (!container) return;
    // At rate 10 a frame of 1/60 s covers a sixth of the way left. A frame of 0.1 s or more
    // reaches the cap and lands on the target, where a larger share would overshoot it.
    const float t = std::min(decelerationRate * Time::deltaTime(), 1.0f);
    const Vec2 at = container->anchoredPosition();
    Vec2 next = at + (_lerpTo - at) * t;
    container->setAnchoredPosition(next);
    const Vec2 d = next - _lerpTo;
    // Squared length, so this means within half a unit. The steps keep shrinking, so the glide is
    // ended here by putting the content exactly on the page.
    if (d.x * d.x + d.y * d.y < 0.25f) {
        container->setAnchoredPosition(_lerpTo);
        _lerp = false;
        if (ui::ScrollRect* scroll = _scrollRectComponent.get()) scroll->stopMovement();
    }
    // Comes after the snap, so the last frame of a glide selects the page it landed on.
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// Ends a running glide, which would otherwise pull the content against the drag, and clears
// _dragging so that the first onDrag records a new start.
void PageView::onBeginDrag(const ui::PointerEventData&) {
    _dragging = false;
    _lerp = false;
}

void PageView::onDrag(const ui::PointerEventData&) {
    if (!_dragging) {
        _dragging = true;
        _timeStamp = Time::unscaledTime();
        _startPosition = contentPosition();
        return;
    }
    // Dot and shop follow the nearest page while _currentPage stays where it was before the drag;
    // a quick swipe in onEndDrag counts from there.
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void PageView::onEndDrag(const ui::PointerEventData&) {
    const Vec2 at = contentPosition();
    // In a horizontal view d is positive when the content moved left, towards the next page. With
    // the default thresholds and pages 800 wide, 150 units in 0.2 s turn one page; 60 units in 0.2
    // s, or 150 in 0.5 s, go to the nearest page.
    const float d = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
    const bool quick = Time::unscaledTime() - _timeStamp < fastSwipeThresholdTime &&
                       std::abs(d) > float(fastSwipeThresholdDistance) && std::abs(d) < float(_fastSwipeThresholdMaxLimit);
    if (quick) {
        if (d > 0) NextScreen();
        else if (_currentPage != 0) LerpToPage(_currentPage - 1);
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

void PageView::InitPageSelection() {
    _showPageSelection = unselectedPage && selectedPage;
    if (!_showPageSelection) return;
    ui::RectTransform* icons = pageSelectionIcons.get();
    // Icons belong to pages by child position, so the counts must agree. Otherwise the dots stay
    // off and ScaleMidlePage alone tells KnifeShop about pages.
    if (icons && icons->gameObject()->childCount() == _pageCount) {
        _previousPageSelectionIndex = -1;
        _pageSelectionImages.clear();
        for (int i = 0; i < _pageCount; ++i) {
            ui::Image* img = icons->gameObject()->child(i)->getComponent<ui::Image>();
            if (!img) log::warning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
            // A missing image is stored too, so that the icons after it keep the index of their
            // page.
            _pageSelectionImages.push_back(img);
        }
    } else {
        log::warning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
    }
}

void PageView::SetPageSelection(int aPageIndex) {
    // Glides call this every frame and drags on each event; without this return SelectShop would
    // run each time.
    if (aPageIndex == _previousPageSelectionIndex) return;
    if (_showPageSelection && !_pageSelectionImages.empty()) {
        auto dot = [&](int i) -> ui::Image* {
            // Index -1, the state before the first selection, gives null, so there is no old dot
            // to reset then.
            return i >= 0 && size_t(i) < _pageSelectionImages.size() ? _pageSelectionImages[size_t(i)].get() : nullptr;
        };
        if (ui::Image* prev = dot(_previousPageSelectionIndex)) {
            prev->sprite = unselectedPage;
            prev->setNativeSize();
        }
        if (ui::Image* cur = dot(aPageIndex)) {
            cur->sprite = selectedPage;
            cur->setNativeSize();
        }
        if (KnifeShop* s = shop.get()) s->SelectShop(aPageIndex);
    }
    _previousPageSelectionIndex = aPageIndex;
    showButtons();
}

}  // namespace sw
