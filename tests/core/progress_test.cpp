// The progress display: locking, the wait for a clock tick, percentage, remaining time and title.
#include "core/progress.h"

#include "support/conversion_rig.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

using testing::ConversionRig;

TEST(Progress, StartsTheRunWaitsForATickAndEndsIt)
{
  ConversionRig rig;
  const std::int64_t before = rig.clock.now;
  ProgressState progress = ProgressStart(rig.context, 0, 1000);
  // With alignment on, the run starts at the next whole second, reached through more than one
  // sleep.
  EXPECT_EQ(progress.start_second, before + 1);
  EXPECT_GT(rig.clock.sleep_count, 1) << "waits in short sleeps";
  EXPECT_TRUE(rig.front.running);
  EXPECT_FALSE(AbortRequested(rig.context));
  rig.front.abort_requested = true;
  EXPECT_TRUE(AbortRequested(rig.context));

  ProgressEnd(rig.context);
  EXPECT_FALSE(rig.front.running);
  EXPECT_EQ(rig.front.remaining_texts, std::vector<std::string>{""});
  // Ending the run first empties the remaining-time panel, then clears the running state.
  EXPECT_EQ(rig.front.log, (std::vector<std::string>{"run started", "remaining ", "run ended"}));
}

TEST(Progress, WithoutAlignmentStartsAtOnce)
{
  ConversionRig rig;
  rig.state.align_to_clock_second = false;
  ProgressState progress = ProgressStart(rig.context, 0, 1000);
  // Without alignment, the start second is the current one and no sleep happens.
  EXPECT_EQ(progress.start_second, rig.clock.now);
  EXPECT_EQ(rig.clock.sleep_count, 0);
}

TEST(Progress, RemainingTimeOncePerSecondFromTheAverageRate)
{
  ConversionRig rig;
  rig.state.align_to_clock_second = false;
  ProgressState progress = ProgressStart(rig.context, 0, 10000);

  // 100 of 10000 is 1 %. No second has passed yet, so no remaining time or title is shown.
  ProgressStep(rig.context, progress, 100);  // same second: nothing timed yet
  EXPECT_EQ(rig.front.percent_texts.back(), "(  1%)");
  EXPECT_TRUE(rig.front.titles.empty());

  rig.clock.now += 10;  // 10 s for 20 %: 40 s to go
  // Remaining is elapsed × left ÷ done: 10 × 8000 ÷ 2000 = 40 s.
  ProgressStep(rig.context, progress, 2000);
  EXPECT_EQ(rig.front.remaining_texts.back(), "00:40");
  EXPECT_EQ(rig.front.titles.back(), "変換済( 20%)残 00:40");
  EXPECT_EQ(rig.front.bar_position, 20);

  // 2500 of 10000 is 25 %. Still in the same second, so the title count stays at one.
  ProgressStep(rig.context, progress, 2500);  // same second again: percentage only
  EXPECT_EQ(rig.front.percent_texts.back(), "( 25%)");
  EXPECT_EQ(rig.front.titles.size(), 1u);
}

TEST(Progress, RemainingTimeOfMinutesAndSeconds)
{
  ConversionRig rig;
  rig.state.align_to_clock_second = false;
  ProgressState progress = ProgressStart(rig.context, 0, 100000);
  rig.clock.now += 745;  // 745 s for 20 %: 2980 s to go
  ProgressStep(rig.context, progress, 20000);
  // 2980 s is 49 minutes (2940 s) and 40 s, shown as "49:40".
  EXPECT_EQ(rig.front.remaining_texts.back(), "49:40");
}

TEST(Progress, ZeroRemainingEmptiesThePanelAndKeepsTheTitle)
{
  ConversionRig rig;
  rig.state.align_to_clock_second = false;
  ProgressState progress = ProgressStart(rig.context, 0, 1000);
  rig.clock.now += 1;
  ProgressStep(rig.context, progress, 500);
  const auto title = rig.front.titles.back();
  rig.clock.now += 1;
  // At the full size nothing is left. The remaining panel is emptied and no new title is written,
  // so the last title stays.
  ProgressStep(rig.context, progress, 1000);
  EXPECT_EQ(rig.front.remaining_texts.back(), "");
  EXPECT_EQ(rig.front.titles.back(), title);
}

TEST(Progress, ZeroDivisorShowsNothingNewAndTheRunGoesOn)
{
  ConversionRig rig;
  rig.state.align_to_clock_second = false;
  ProgressState progress = ProgressStart(rig.context, 512, 100000);
  rig.clock.now += 3;
  // Progress counts from the start position 512. At 512 nothing is done yet, so the rate's divisor
  // is zero and nothing timed is shown.
  ProgressStep(rig.context, progress, 512);
  EXPECT_TRUE(rig.front.remaining_texts.empty());
  EXPECT_TRUE(rig.front.titles.empty());
  ProgressStep(rig.context, progress, 50512);
  // 50000 bytes done in 3 s leaves about 2.97 s, which is shown as 2 s, cut rather than rounded
  // up.
  EXPECT_EQ(rig.front.remaining_texts.back(), "00:02");  // 3 s for 50 %
}

TEST(Progress, ShowsThePercentOnlyWhenItChanges)
{
  ConversionRig rig;
  rig.state.align_to_clock_second = false;
  ProgressState progress = ProgressStart(rig.context, 0, 1'000'000);
  // The positions run 0, 2048, and so on up to 999424: 489 calls. The last one is still 99 %.
  for (std::int64_t position = 0; position <= 1'000'000; position += 2048)
    ProgressStep(rig.context, progress, position);
  // The percentages 0 to 99 give 100 distinct values, and each is shown once.
  EXPECT_EQ(rig.front.percent_texts.size(), 100u);
  EXPECT_EQ(rig.front.process_events_count, 489) << "events are still processed every sector";
}

TEST(Progress, PositionPastTheSizeStaysAtAHundred)
{
  ConversionRig rig;
  rig.state.align_to_clock_second = false;
  // The span from 512 to 612 is 100 bytes. Position 2560 lies far past it, and both the text and
  // the bar stop at 100.
  ProgressState progress = ProgressStart(rig.context, 512, 612);
  ProgressStep(rig.context, progress, 2560);
  EXPECT_EQ(rig.front.percent_texts.back(), "(100%)");
  EXPECT_EQ(rig.front.bar_position, 100);
}

}  // namespace
}  // namespace vavizi
