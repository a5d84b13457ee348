export default {
  "inspector.title": "Telemetry inspector",
  "inspector.search": "Filter channels…",
  "inspector.noMatch": "No channel of {game} matches that filter.",
  "inspector.raw": "Raw packet diagnostics",
  "inspector.channel": "Channel",
  "inspector.value": "Value",
  "inspector.unit": "Unit",
  "inspector.source": "Source",
  "inspector.available": "Available",
  "inspector.updated": "Updated",
  "inspector.unavailable": "Not sent by GT7 (UNAVAILABLE)",
  "inspector.unavailable.help":
    "Values other simulators show that GT7 telemetry does not contain. The app never invents them.",

  "sessions.ams2Delta":
    "Elapsed lap time compared at the same game lap distance against the active reference. Old references use their recorded trajectory. Timings older than 500 ms hide the delta.",
  "sessions.ams2Temperature":
    "AMS2 tyre temperatures use the tread reading, like the Default 1 HUD. On the gaming PC, shared memory preserves precision; UDP can differ by 1 °C. Local readings displayed in Celsius without decimals follow the game's formatting.",
};
