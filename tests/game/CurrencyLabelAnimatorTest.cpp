/*
 * Takes a money label through one whole run: setup with a number, a timed move and shrink, a
 * count-down driven by percentages, and removal by Clear. The percentages of a case run in order
 * on one animator, so a later expectation can depend on the earlier steps.
 */
#include "paint/CurrencyLabelAnimator.h"
#include "ServiceFixture.h"
#include "platform/engine/Rendering.h"

namespace {

class CurrencyLabelAnimatorTest : public ServiceTest {
protected:
    GameObject* MakeLabel()
    {
        GameObject* go = scene.CreateObject("label");
        go->transform().SetPosition({1.0f, 2.0f, 3.0f});
        auto* text = go->AddComponent<TextLabel>();
        text->text = "21";
        text->enableAutoSizing = true;
        return go;
    }
};

TEST_F(CurrencyLabelAnimatorTest, TheLabelShrinksMovesAndCountsDownInWholeAmounts)
{
    struct Case {
        int number;
        std::vector<std::pair<float, std::string>> progress; // percent left, text shown after it
    };
    // The shown amount is number times percent, cut down rather than rounded: 50 percent of 21 is
    // 10.5 and shows $10B, 4.7 percent is 0.987 and shows $0B. Going back to 100 percent after
    // that leaves $0B in place.
    const Case cases[] = {
        {21, {{100.0f, "$21B"}, {50.0f, "$10B"}, {4.7f, "$0B"}, {100.0f, "$0B"}}},
        {0, {{100.0f, "$0B"}, {80.0f, "$0B"}}},
        {64, {{99.9f, "$63B"}, {50.0f, "$32B"}, {1.5f, "$0B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        GameObject* label = MakeLabel();
        auto animator = std::make_shared<CurrencyLabelAnimator>();
        animator->Setup(label, 3.7f, c.number);
        TextLabel* text = label->GetComponent<TextLabel>();
        EXPECT_FALSE(text->enableAutoSizing);
        EXPECT_EQ(text->text, "21"); // the plain number until the label has moved
        backend.Step(20);            // past 0.3 s
        EXPECT_EQ(text->text, CurrencyLabelAnimator::MoneyText(c.number));
        EXPECT_NEAR(label->transform().position().z, 3.7f, 1e-5f);
        EXPECT_NEAR(label->transform().localScale().x, 0.4f, 1e-5f);
        for (const auto& [percent, shown] : c.progress) {
            animator->SetProgress(percent);
            EXPECT_EQ(text->text, shown) << percent;
        }
        // Taken before Clear, because the raw label pointer cannot tell whether the object is gone
        // after the next step.
        const Ref<GameObject> kept(label);
        animator->Clear();
        backend.Step();
        EXPECT_FALSE(kept); // the animator owned it
    }
}

} // namespace
