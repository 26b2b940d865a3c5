/*
 * Rebuilds the challenge list whenever the dialog is shown. The base dialog's show step runs
 * first, then the old rows are destroyed and new ones are cloned from the template, one per
 * catalogue entry. Hiding goes straight to the completion step.
 */
#include "progression/ChallengeDialog.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "progression/ChallengeConfigs.h"

namespace sw {

void ChallengeDialog::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(std::move(data), std::move(callback));
    ParseData();
}

void ChallengeDialog::ParseData() {
    for (const Ref<ChallengeItem>& row : challenges)
        if (ChallengeItem* r = row.get()) {
            // Detached first so that the list lays out only the new rows this frame.
            r->gameObject()->setParent(nullptr, false);
            world().destroy(r->gameObject());
        }
    challenges.clear();
    SceneObject* list = panelChallenge.get();
    for (const ChallengeConfig& config : ChallengeConfigs::Instance().configs) {
        SceneObject* clone = challengeTemplate.instantiate(list);
        ChallengeItem* row = clone ? clone->getComponent<ChallengeItem>() : nullptr;
        if (!row) continue;
        row->ParseData(config);
        // The size is read before the push, so the first row gets sibling index 1 and the second
        // 2, leaving index 0 to another child.
        clone->setSiblingIndex(int(challenges.size()) + 1);
        challenges.push_back(row);
    }
    if (list) {
        // Back to the top of the list.
        Vec3 p = list->position();
        list->setPosition({p.x, 0, p.z});
    }
    // Moved only after the rows are in, so that it ends up below them.
    if (SceneObject* last = ItemLast.get()) last->setSiblingIndex(last->parent() ? last->parent()->childCount() - 1 : 0);
}

void ChallengeDialog::OnHideDialog() { OnCompleteHide(); }

}  // namespace sw
