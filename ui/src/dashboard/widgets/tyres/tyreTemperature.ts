import { live } from "@/telemetry/live";

/** AMS2's own display cuts off the decimals of a tread temperature, and drivers compare the two. */
export function likeTheGame(temperature: number, unit: string): number {
  const truncates = unit === "°C" && live.meta["tyres.temperatureSource"] === "ams2SharedTread";
  return truncates ? Math.trunc(temperature) : temperature;
}
