#include "derived/derived.h"

#include <gtest/gtest.h>

namespace corvane::derived {
namespace {

using normalized::NormalizedFrame;

struct Car {
  DerivedState state;
  double now_ms = 0;

  NormalizedFrame step(std::vector<std::pair<size_t, double>> values, double dt_s = 0.1,
                       bool driving = true) {
    NormalizedFrame frame = normalized::empty_frame();
    for (const auto& [at, value] : values) {
      frame[at] = value;
    }
    update(state, frame, {}, driving, dt_s, now_ms += dt_s * 1000);
    return frame;
  }
};

TEST(Derived, SlipAndItsAlerts) {
  struct Case {
    double car_mps, wheel_mps, brake_pct, slip, wheelspin, lockup;
  };
  const Case cases[] = {{20, 24, 0, 0.2, 1, 0}, {20, 10, 50, -0.5, 0, 1}, {20, 10, 10, -0.5, 0, 0},
                        {2, 0.5, 100, 0, 0, 0}, {0, 6, 0, 2, 1, 0},       {0, 60, 0, 5, 1, 0}};
  for (const Case& test : cases) {
    const NormalizedFrame frame =
        Car().step({{slot::vehicle_speed, test.car_mps},
                    {slot::inputs_brake, test.brake_pct},
                    {slot::tyres_fl_radius, 0.5},
                    {slot::wheels_fl_angular_velocity, test.wheel_mps * 2}});
    EXPECT_DOUBLE_EQ(frame[slot::tyres_fl_slip], test.slip);
    EXPECT_EQ(frame[slot::alerts_wheelspin], test.wheelspin) << test.slip;
    EXPECT_EQ(frame[slot::alerts_lockup], test.lockup) << test.slip;
  }
}

TEST(Derived, GForcesAreSmoothedAndSurviveGapsAndResets) {
  Car car;
  const auto longitudinal_at = [&](double speed_mps) {
    return car.step({{slot::vehicle_speed, speed_mps}})[slot::motion_g_longitudinal];
  };
  EXPECT_EQ(longitudinal_at(50), 0);
  EXPECT_NEAR(longitudinal_at(50 + 0.980665), 0.25, 1e-9);
  EXPECT_NEAR(longitudinal_at(0), 0.25, 1e-9);  // Back to the pits.
  car.state.reset_intervals();
  EXPECT_NEAR(longitudinal_at(10), 0.1875, 1e-9);

  const NormalizedFrame own = car.step({{slot::vehicle_speed, 9}, {slot::motion_g_lateral, 1.5}});
  EXPECT_EQ(own[slot::motion_g_lateral], 1.5);
}

TEST(Derived, PedalSharesCoverTheLastMinuteOfDriving) {
  Car car;
  const auto drive = [&](int seconds, double throttle, double brake, bool driving = true) {
    NormalizedFrame frame{};
    for (int i = 0; i < seconds; ++i) {
      frame =
          car.step({{slot::inputs_throttle, throttle}, {slot::inputs_brake, brake}}, 1, driving);
    }
    return frame;
  };
  drive(90, 100, 0);
  drive(15, 0, 0);
  NormalizedFrame frame = drive(15, 0, 80);
  EXPECT_EQ(frame[slot::inputs_full_throttle_pct_rolling], 50);
  EXPECT_EQ(frame[slot::inputs_coasting_pct_rolling], 25);
  EXPECT_EQ(frame[slot::inputs_throttle_duration], 0);
  frame = drive(5, 0, 80, false);
  EXPECT_EQ(frame[slot::inputs_braking_pct_rolling], 25);
  EXPECT_EQ(frame[slot::inputs_brake_duration], 15'000);
}

TEST(Derived, KerbsAreOnTrackAndAnElectricCarHasNoFuelShare) {
  EXPECT_EQ(Car().step({{slot::surface_fl, 2}})[slot::alerts_off_track_surface], 0);
  EXPECT_EQ(
      Car().step({{slot::surface_fl, 1}, {slot::surface_rr, 4}})[slot::alerts_off_track_surface],
      1);
  const NormalizedFrame electric = Car().step({{slot::fuel_level, 0}, {slot::fuel_capacity, 0}});
  EXPECT_TRUE(std::isnan(electric[slot::fuel_percent]));
  EXPECT_EQ(electric[slot::vehicle_powertrain_hint], 2);
}

}  // namespace
}  // namespace corvane::derived
