export default {
  "analysis.title": "Analysis",
  "analysis.hint":
    "Compare two laps on the track (yours, two of yours, or a friend's), or open a session's driving report.",
  "analysis.tab.lap": "One lap",
  "analysis.tab.lap.tip": "One of your laps in detail: line, speed, brake and throttle.",
  "analysis.tab.compare": "Compare laps",
  "analysis.tab.compare.tip":
    "Two laps side by side on the line — yours or a friend's — to see where you gain and lose time.",
  "analysis.tab.multilap": "Multiple laps",
  "analysis.tab.multilap.tip": "Several laps on top of each other to find consistency.",
  "analysis.empty":
    "No stored sessions with detailed laps yet: drive a few laps and they appear here.",
  "analysis.compareWithAnother": "Compare with another lap",
};
