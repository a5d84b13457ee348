#include "derived/derived.h"

#include <cmath>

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

// A car going round a circle of 100 m at 30 m/s, turning right, for a second: the direction of
// travel turns at 0.3 rad/s, the car itself at `yaw_rate`. The lateral G of the last frame.
double lateral_g_on_a_circle(double yaw_rate, double speed_mps = 30) {
  constexpr double radius_m = 100;
  constexpr double dt_s = 1.0 / 60;
  DerivedState state;
  NormalizedFrame frame = normalized::empty_frame();
  for (int i = 0; i <= 60; ++i) {
    const double heading = speed_mps / radius_m * dt_s * i;
    frame = normalized::empty_frame();
    frame[slot::vehicle_speed] = speed_mps;
    frame[slot::motion_velocity_x] = speed_mps * std::sin(heading);
    frame[slot::motion_velocity_y] = 0;
    frame[slot::motion_velocity_z] = -speed_mps * std::cos(heading);
    frame[slot::motion_angular_velocity_y] = yaw_rate;
    update(state, frame, {.g_smoothing = GSmoothing::off}, true, dt_s, i * dt_s * 1000);
  }
  return frame[slot::motion_g_lateral];
}

TEST(Derived, LateralGFollowsTheDirectionOfTravelNotTheCarsRotation) {
  const double centripetal_g = 30.0 * 30 / 100 / normalized::standard_gravity;
  // In a steady corner the car turns with its path, the yaw rate positive to the left.
  EXPECT_NEAR(lateral_g_on_a_circle(-0.3), centripetal_g, 1e-3);
  // Sliding, it rotates twice as fast; the force is still the path's.
  EXPECT_NEAR(lateral_g_on_a_circle(-0.6), centripetal_g, 1e-3);
  // At a crawl the car's own rotation stands in.
  EXPECT_NEAR(lateral_g_on_a_circle(-0.3, 2), -2 * -0.3 / normalized::standard_gravity, 1e-9);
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
