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

const NO_ACTIONS: RuleActions = Object.freeze({});
const HIDDEN: RuleActions = Object.freeze({ hide: true });

/**
 * What the rules ask for right now; a later rule wins. A widget with `show` rules also gets `hide`
 * while none of them holds. Checked many times a second, so a single rule that holds is answered
 * with its own actions; the caller must not change what it gets.
 */
export function actionsOf(rules: readonly WidgetRule[], units: Units): RuleActions {
  let actions = NO_ACTIONS;
  let merged = false;
  let showsSome = false;
  let shown = false;
  for (const rule of rules) {
    if (!rule.enabled || rule.channel === "") {
      continue;
    }
    const shows = Boolean(rule.actions.show);
    showsSome ||= shows;
    if (holds(rule, units)) {
      shown ||= shows;
      if (actions === NO_ACTIONS) {
        actions = rule.actions;
      } else {
        actions = merged ? Object.assign(actions, rule.actions) : { ...actions, ...rule.actions };
        merged = true;
      }
    }
  }
  if (!showsSome || shown) {
    return actions;
  }
  return actions === NO_ACTIONS ? HIDDEN : { ...actions, hide: true };
}
