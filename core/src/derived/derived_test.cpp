#include "derived/derived.h"

#include <cmath>
#include <vector>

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

// A car going round a circle of 100 m, turning right, for a second: 60 steps of the game, each
// timed by the next of `intervals_s` in turn. The direction of travel turns at speed ÷ 100 rad/s,
// the car itself at `yaw_rate`, and the speed grows by `gain_mps` a step. Every frame's G forces.
std::vector<NormalizedFrame> round_a_circle(double yaw_rate, double speed_mps = 30,
                                            std::vector<double> intervals_s = {1.0 / 60},
                                            double gain_mps = 0) {
  constexpr double radius_m = 100;
  constexpr double game_step_s = 1.0 / 60;
  DerivedState state;
  std::vector<NormalizedFrame> frames;
  double heading = 0;
  double now_ms = 0;
  for (size_t i = 0; i <= 60; ++i) {
    const double speed = speed_mps + gain_mps * static_cast<double>(i);
    heading += speed / radius_m * game_step_s;
    NormalizedFrame& frame = frames.emplace_back(normalized::empty_frame());
    frame[slot::vehicle_speed] = speed;
    frame[slot::motion_velocity_x] = speed * std::sin(heading);
    frame[slot::motion_velocity_y] = 0;
    frame[slot::motion_velocity_z] = -speed * std::cos(heading);
    frame[slot::motion_angular_velocity_y] = yaw_rate;
    const double dt_s = intervals_s[i % intervals_s.size()];
    update(state, frame, {.g_smoothing = GSmoothing::off}, true, dt_s, now_ms += dt_s * 1000);
  }
  return frames;
}

double lateral_g_on_a_circle(double yaw_rate, double speed_mps = 30) {
  return round_a_circle(yaw_rate, speed_mps).back()[slot::motion_g_lateral];
}

constexpr double centripetal_g = 30.0 * 30 / 100 / normalized::standard_gravity;

TEST(Derived, LateralGFollowsTheDirectionOfTravelNotTheCarsRotation) {
  // In a steady corner the car turns with its path, the yaw rate positive to the left.
  EXPECT_NEAR(lateral_g_on_a_circle(-0.3), centripetal_g, 1e-3);
  // Sliding, it rotates twice as fast; the force is still the path's.
  EXPECT_NEAR(lateral_g_on_a_circle(-0.6), centripetal_g, 1e-3);
  // At a crawl the car's own rotation stands in.
  EXPECT_NEAR(lateral_g_on_a_circle(-0.3, 2), -2 * -0.3 / normalized::standard_gravity, 1e-9);
}

// A game without a clock of its own is timed by arrival, and queued datagrams arrive together: a
// heading step of a sixtieth of a second over a millisecond read as 15 G.
TEST(Derived, DatagramsThatArriveTogetherMakeNoAcceleration) {
  const std::vector<double> bursts{0.001, 0.001, 0, 4.0 / 60 - 0.002};
  const double gain_mps = 0.5 * normalized::standard_gravity / 60;
  const std::vector<NormalizedFrame> frames = round_a_circle(-0.3, 30, bursts, gain_mps);
  // From the first step that is timed, when the longitudinal G has a value.
  for (size_t i = bursts.size() - 1; i < frames.size(); ++i) {
    const double speed_mps = frames[i][slot::vehicle_speed];
    const double lateral_g = speed_mps * speed_mps / 100 / normalized::standard_gravity;
    // The car's own rotation stands in; it turns with its path at 30 m/s only.
    const double yaw_rate_g = speed_mps * 0.3 / normalized::standard_gravity;
    if (i % bursts.size() != bursts.size() - 1) {
      EXPECT_NEAR(frames[i][slot::motion_g_lateral], yaw_rate_g, 1e-9) << i;
    }
    // After the wait, one step of the game is taken over the whole of it: too little, never too
    // much.
    EXPECT_LT(std::abs(frames[i][slot::motion_g_lateral]), lateral_g * 1.05) << i;
    EXPECT_LT(std::abs(frames[i][slot::motion_g_longitudinal]), 0.55) << i;
  }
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
