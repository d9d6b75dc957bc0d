// The custom size window from the bundle's nib, run modally with a scripted
// person: what it shows for the paper pop-up's custom size, what it refuses,
// and what OK and Cancel hand back.
#include <gtest/gtest.h>
#include <zqp/bundle.h>
#include <zqp/nib.h>
#include <zqp/test_driver.h>
#include <zqp/view.h>

#include "../framework/ppd_fixture.h"
#include "bundle_resources.h"
#include "custom_size_window.h"

namespace zqsp {
namespace {

using zqpde::test::PPD;

using test::Resources;

using Holder = test::CustomSizeFake<CustomSizeHolder>;

using W = SPCustomSizeWndARK;

// Each test fills holder_ after SetUp and before Run, and what the window then shows follows those
// values, so the window takes its starting size from the holder when it is activated. Members are
// destroyed in reverse order: holder_ and wnd_ go before top_, which owns the nib objects window_
// points into.
class CustomSizeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts each test from a fresh shared application, so the beep counts checked below count
        // only that test's beeps.
        zqp::Application::Shared().reset();
        ASSERT_NE(Resources(), nullptr);
        zqp::Outlets outlets;
        outlets.bind("SPCustomSizeWindow", window_);
        std::string error;
        // LoadNib puts the nib's top-level objects into top_ and fills window_ through the outlet
        // bound just above; error carries the reason when loading fails.
        ASSERT_TRUE(zqp::LoadNib(*Resources(), "ZQSpecialPagesWindows", outlets, top_, &error)) << error;
        ASSERT_NE(window_, nullptr);
        wnd_ = std::make_unique<W>(window_, "Custom Size Windows");
        // The size limits come from ppd_, that is kLimits: a width of 283 to 864 points is shown
        // as 100.0 to 305.0 mm.
        wnd_->InitializeUserPane(Resources(), ppd_.get());
        wnd_->SetSubMenuList(&holder_);
    }

    // Casts without checking, so the tag must name a text field.
    std::string Text(int32_t tag) { return static_cast<zqp::TextField*>(window_->viewWithTag(tag))->stringValue(); }
    bool Hidden(int32_t tag) { return window_->viewWithTag(tag)->isHidden(); }
    // Runs the window with the steps, recording what each saw.
    void Run(std::vector<zqp::ScriptedDriver::Step> steps) {
        for (auto& s : steps) driver_.addStep(std::move(s));
        wnd_->ActivateWindow();
    }
    // The tag and text are captured by value because the step runs later, inside ActivateWindow. A
    // refused Type fails the test and reports the text.
    static zqp::ScriptedDriver::Step Type(int32_t tag, std::string text) {
        return [tag, text](zqp::Window& w) { EXPECT_TRUE(zqp::ScriptedDriver::Type(w, tag, text)) << text; };
    }
    static zqp::ScriptedDriver::Step Click(int32_t tag) {
        return [tag](zqp::Window& w) { zqp::ScriptedDriver::Click(w, tag); };
    }

    // Width 283 to 864 points and length 420 to 1384 points. ppd_ is initialised from this, so the
    // constant is declared before it.
    static constexpr const char* kLimits =
        "*ParamCustomPageSize Width: 1 points 283 864\n*ParamCustomPageSize Height: 2 points 420 1384\n";
    PPD ppd_{kLimits};
    zqp::ScriptedDriver driver_;
    std::vector<std::unique_ptr<zqp::Object>> top_;
    zqp::Window* window_ = nullptr;
    std::unique_ptr<W> wnd_;
    Holder holder_;
};

// Without a size of its own ("-1", or anything that is no size) the window
// opens at the smallest size the printer takes, the size the record will
// carry, with millimetres shown.
TEST_F(CustomSizeWindow, OpensAtTheMinimumWithoutACustomSizeAndShowsMillimetres) {
    // The step records what it sees while the window is open. The checks run after Cancel has
    // closed it.
    std::map<std::string, std::string> seen;
    Run({[&](zqp::Window& w) {
             seen["label"] = static_cast<zqp::TextField*>(w.viewWithTag(W::kWidthMMLabel))->stringValue();
             seen["inchHidden"] = w.viewWithTag(W::kWidthInch)->isHidden() ? "yes" : "no";
             seen["mmHidden"] = w.viewWithTag(W::kWidthMM)->isHidden() ? "yes" : "no";
             seen["title"] = w.title();
         },
         Click(W::kCancelButton)});
    EXPECT_EQ(seen["label"], "Width (100.0 - 305.0 mm):");
    EXPECT_EQ(seen["inchHidden"], "yes");
    EXPECT_EQ(seen["mmHidden"], "no");
    EXPECT_EQ(seen["title"], "Custom Paper Size");
    EXPECT_EQ(holder_.width, "-1") << "Cancel hands nothing back";
    EXPECT_EQ(holder_.unit, -1);

    // Each dimension's fields and steppers, millimetres then inches, at their
    // own minimum; the second printer's narrowest width is above the built-in.
    struct Case {
        const char* ppd;
        const char* text;   // the pop-up's width and length
        const char* shown;  // width: mm, in, mm stepper, in stepper / length: the same
        const char* carried;
    } cases[] = {
        {kLimits, "-1", "100.0 3.94 1000 394 / 148.0 5.85 1480 585", "100.0 x 148.0"},
        {"*ParamCustomPageSize Width: 1 points 700 864\n", "abc", "247.0 9.74 2470 974 / 148.0 5.83 1480 583",
         "247.0 x 148.0"},
    };
    // Each case builds a second window object on the same nib window, with its own PPD. Text and
    // Hidden still read window_, so they see this window's fields.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second PPD limits only the width: 700 points is about 246.9 mm, shown as 247.0. The
        // length keeps the built-in minimum of 148.0.
        PPD ppd{c.ppd};
        W other(window_, "Custom Size Windows");
        other.InitializeUserPane(Resources(), ppd.get());
        holder_.width = holder_.length = c.text;
        other.SetSubMenuList(&holder_);
        std::string shown;
        // These steps are queued straight on driver_ because other, not wnd_, is the window being
        // run.
        driver_.addStep([&](zqp::Window& w) {
            auto step = [&w](int32_t tag) {
                return std::to_string(static_cast<zqp::Stepper*>(w.viewWithTag(tag))->integerValue());
            };
            shown = Text(W::kWidthMM) + " " + Text(W::kWidthInch) + " " + step(W::kWidthMMStepper) + " " +
                    step(W::kWidthInchStepper) + " / " + Text(W::kLengthMM) + " " + Text(W::kLengthInch) + " " +
                    step(W::kLengthMMStepper) + " " + step(W::kLengthInchStepper);
        });
        driver_.addStep(Click(W::kCancelButton));
        other.ActivateWindow();
        EXPECT_EQ(shown, c.shown);
        // The size the record carries must equal the minimum the fields showed.
        const CustomSizeTexts carried = other.MinimumCustomSize();
        EXPECT_EQ(carried.width + " x " + carried.length, c.carried);
    }
}

TEST_F(CustomSizeWindow, TypedMillimetresGoBackWithoutLeadingZeros) {
    holder_.width = "210.0";
    holder_.length = "297.0";
    holder_.unit = 1;
    // "0215.0" passes the text rules, but the leading zero is dropped on the way back. "280" goes
    // back without a decimal added.
    Run({Type(W::kWidthMM, "0215.0"), Type(W::kLengthMM, "280"), Click(W::kOKButton)});
    EXPECT_EQ(holder_.width, "215.0");
    EXPECT_EQ(holder_.length, "280");
    EXPECT_EQ(holder_.unit, 1);
    EXPECT_TRUE(driver_.alerts().empty());
}

TEST_F(CustomSizeWindow, InchesShownStillHandMillimetresBack) {
    holder_.width = "210.0";
    holder_.length = "297.0";
    holder_.unit = 1;
    std::string inchShown;
    // Unit 1 shows millimetres. Clicking the inch radio hides the millimetre fields and converts
    // 210.0 mm to 8.27 in.
    Run({[](zqp::Window& w) { test::SnapshotIfAsked(w, "specialpages-custom-size"); }, Click(W::kInchRadio),
         [&](zqp::Window& w) {
             inchShown = static_cast<zqp::TextField*>(w.viewWithTag(W::kWidthInch))->stringValue();
             EXPECT_FALSE(w.viewWithTag(W::kWidthInch)->isHidden());
             EXPECT_TRUE(w.viewWithTag(W::kWidthMM)->isHidden());
         },
         Type(W::kWidthInch, "8.50"), Click(W::kOKButton)});
    EXPECT_EQ(inchShown, "8.27");
    // 8.50 in is 215.9 mm, and unit 0 records that inches were shown.
    EXPECT_EQ(holder_.width, "215.9") << "8.50 in";
    EXPECT_EQ(holder_.length, "297.0") << "untouched length keeps its millimetres";
    EXPECT_EQ(holder_.unit, 0);

    // Reopened: the inch radio is on again.
    Run({[&](zqp::Window& w) {
             EXPECT_FALSE(w.viewWithTag(W::kWidthInch)->isHidden());
             EXPECT_EQ(static_cast<zqp::TextField*>(w.viewWithTag(W::kWidthInch))->stringValue(), "8.50");
         },
         Click(W::kCancelButton)});
}

TEST_F(CustomSizeWindow, RefusesBadSizesWithTheRangeInTheMessage) {
    holder_.width = "210.0";
    holder_.length = "297.0";
    holder_.unit = 1;
    // Two alerts are expected: one for OK and one for the unit switch, both refusing 99.9 because
    // it is below 100.0. Each alert is answered with its first button.
    driver_.answerNextAlert(0);
    driver_.answerNextAlert(0);
    Run({Type(W::kWidthMM, "99.9"), Click(W::kOKButton), Click(W::kInchRadio), Click(W::kCancelButton)});
    ASSERT_EQ(driver_.alerts().size(), 2u) << "OK and the unit switch both refuse";
    EXPECT_EQ(driver_.alerts()[0].informativeKey, "Message22_Millimeters_Width");
    EXPECT_EQ(driver_.alerts()[0].informativeText,
              "Enter a width from 100.0 to 305.0 mm, with at most one decimal.");
    EXPECT_EQ(holder_.width, "210.0") << "nothing handed back";
    EXPECT_TRUE(Hidden(W::kWidthInch)) << "the refused switch leaves millimetres shown";
}

TEST_F(CustomSizeWindow, SteppersStayWithinTheRangeAndBeepAtTheEnd) {
    holder_.width = "304.9";
    holder_.length = "297.0";
    holder_.unit = 1;
    // The first step moves 304.9 to the maximum of 305.0. The second step has nowhere to go, so
    // the value stays put and the application beeps once.
    Run({[](zqp::Window& w) { static_cast<zqp::Stepper*>(w.viewWithTag(W::kWidthMMStepper))->userStep(true); },
         [](zqp::Window& w) { static_cast<zqp::Stepper*>(w.viewWithTag(W::kWidthMMStepper))->userStep(true); },
         Click(W::kOKButton)});
    EXPECT_EQ(holder_.width, "305.0");
    EXPECT_EQ(zqp::Application::Shared().beepCount(), 1);
}

TEST_F(CustomSizeWindow, StepperRefusesToMoveWhileItsFieldIsRefused) {
    holder_.width = "210.0";
    holder_.length = "297.0";
    holder_.unit = 1;
    driver_.answerNextAlert(0);
    int32_t stepped = 0;
    std::string shown;
    auto stepper = [](zqp::Window& w) { return static_cast<zqp::Stepper*>(w.viewWithTag(W::kWidthMMStepper)); };
    // The stepper refuses to move while the field holds 99.9. An alert is shown, the stepper
    // returns to 2100 (210.0 mm) and the field keeps the typed text. After 200.0 is typed, one
    // step down gives 199.9.
    Run({Type(W::kWidthMM, "99.9"), [&](zqp::Window& w) { stepper(w)->userStep(true); },
         [&](zqp::Window& w) {
             stepped = stepper(w)->integerValue();
             shown = static_cast<zqp::TextField*>(w.viewWithTag(W::kWidthMM))->stringValue();
         },
         // Mended, the field lets the stepper move from where it stood.
         Type(W::kWidthMM, "200.0"), [&](zqp::Window& w) { stepper(w)->userStep(false); }, Click(W::kOKButton)});
    ASSERT_EQ(driver_.alerts().size(), 1u);
    EXPECT_EQ(driver_.alerts()[0].informativeKey, "Message22_Millimeters_Width");
    EXPECT_EQ(stepped, 2100) << "back at the value it had";
    EXPECT_EQ(shown, "99.9") << "the field keeps what was typed";
    EXPECT_EQ(zqp::Application::Shared().beepCount(), 0) << "a refused field is no end of the range";
    EXPECT_EQ(holder_.width, "199.9");
}

TEST_F(CustomSizeWindow, DefaultsComeBackWithinThePPDLimits) {
    holder_.width = "150.0";
    holder_.length = "200.0";
    holder_.unit = 0;
    // Restore sets the default 210.0 x 297.0 mm, which lies within the PPD limits, and switches
    // back to millimetres, unit 1.
    Run({Click(W::kRestoreButton), Click(W::kOKButton)});
    EXPECT_EQ(holder_.width, "210.0");
    EXPECT_EQ(holder_.length, "297.0");
    EXPECT_EQ(holder_.unit, 1);
}

}  // namespace
}  // namespace zqsp
