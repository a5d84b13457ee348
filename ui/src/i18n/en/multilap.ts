export default {
  "multilap.intro":
    "Inspect 2–4 recorded laps for the same game, car and layout. A is the reference. Choose sessions and laps explicitly, then load the comparison. Imported laps can also be inspected.",
  "multilap.previous": "Previous sessions",
  "multilap.next": "Next sessions",
  "multilap.page": "Page {n} · {total} {total:session|sessions}",
  "multilap.refresh": "Refresh sessions",
  "multilap.noRows":
    "No sessions with an identified car, layout and saved laps on this page. Record a session or review its context in History.",
  "multilap.loadFailed": "Could not load sessions or detailed laps.",
  "multilap.retry": "Try again",
  "multilap.session": "Session {letter}",
  "multilap.lap": "Lap {letter}",
  "multilap.chooseLap": "Choose a lap",
  "multilap.estimated": "Estimated time",
  "multilap.truncated": "Showing the first 500 laps with stored traces in this session.",
  "multilap.addLap": "Add another lap",
  "multilap.removeLap": "Remove lap {letter}",
  "multilap.alignment": "Alignment",
  "multilap.alignment.distance": "Normalized lap distance",
  "multilap.alignment.time": "Elapsed recorded time",
  "multilap.channelsTitle": "Channels",
  "multilap.channel": "Channel {n}",
  "multilap.removeChannel": "Remove channel {n}",
  "multilap.addChannel": "Add channel",
  "multilap.duplicate": "Choose a different saved lap for each slot.",
  "multilap.load": "Load comparison",
  "multilap.compareFailed":
    "Could not load these traces. Check game, car, layout and detailed data. Try time alignment if distance is unavailable.",
  "multilap.hint.distance":
    "Replay follows A's recorded clock and aligns other laps by fraction of their measured distance. B−A/C−A/D−A compare recorded times at the same progress; positive means behind A. This is not a setup score.",
  "multilap.hint.time":
    "Each lap follows the same elapsed recorded clock. Values outside recorded coverage remain missing; no distance-aligned gap is shown.",
  "multilap.note":
    "Visual replay of saved lap telemetry, sampled at 501 points. Missing channels and gaps stay empty. The recorded clock is independent of official lap time. It does not play recording files through the live dashboard.",
  "multilap.lengthsDiffer":
    "Measured lap lengths differ by more than 3%. Check layout and coverage before interpreting distance alignment.",
  "multilap.partial": "Partial or interrupted trace",
  "multilap.inspectionOnly": "Invalid, estimated or drift lap — inspection only",
  "multilap.dashes": "A: solid · B: long dashes · C: dots · D: dash-dot",
  "multilap.fuelUnits":
    "Fuel units are unknown or different. Inspect individual values in the table.",
  "multilap.noValues": "This channel has no recorded values in the selected laps.",
  "multilap.valuesAtCursor": "Values at the replay cursor",
  "multilap.channels": "Channels",
  "multilap.elapsed": "Recorded elapsed time",
  "multilap.againstA": "Time difference against A",
};
