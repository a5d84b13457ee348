import { live } from "@/telemetry/live";
import { channelById } from "@/telemetry/registry";
import { convertChannelValue, type Units } from "@/telemetry/units";
import type { Condition, RuleActions, WidgetRule } from "../document/types";

const EQUAL_WITHIN = 1e-9;

/** Measurements compare in the units the driver sees, deltas in seconds, lap times in ms. */
function comparableValue(channelId: string, units: Units): number {
  const channel = channelById(channelId);
  const raw = live.readId(channelId);
  if (channel?.kind !== "number") {
    return raw;
  }
  return channel.unit === "ms" ? raw / 1000 : convertChannelValue(channel, raw, units).value;
}

/** A missing value, on either side, never passes. */
export function holds(condition: Condition, units: Units): boolean {
  const signed = comparableValue(condition.channel, units);
  const value = condition.abs ? Math.abs(signed) : signed;
  if (!Number.isFinite(value)) {
    return false;
  }
  const limit = condition.valueChannel
    ? comparableValue(condition.valueChannel, units)
    : condition.value;
  switch (condition.op) {
    case "true":
      return value >= 0.5;
    case "false":
      return value < 0.5;
    case ">":
      return value > limit;
    case ">=":
      return value >= limit;
    case "<":
      return value < limit;
    case "<=":
      return value <= limit;
    case "==":
      return Math.abs(value - limit) < EQUAL_WITHIN;
    case "!=":
      return Math.abs(value - limit) >= EQUAL_WITHIN;
    case "between":
      return (
        value >= Math.min(condition.value, condition.value2) &&
        value <= Math.max(condition.value, condition.value2)
      );
  }
}

/**
 * What the rules ask for right now; a later rule wins. A widget with `show` rules also gets `hide`
 * while none of them holds.
 */
export function actionsOf(rules: readonly WidgetRule[], units: Units): RuleActions {
  const tested = rules.filter((rule) => rule.enabled && rule.channel !== "");
  const matching = tested.filter((rule) => holds(rule, units));
  const shows = (rule: WidgetRule) => rule.actions.show;
  const actions = matching.reduce<RuleActions>(
    (merged, rule) => Object.assign(merged, rule.actions),
    {},
  );
  return tested.some(shows) && !matching.some(shows) ? { ...actions, hide: true } : actions;
}
