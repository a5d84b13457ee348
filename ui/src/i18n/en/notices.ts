export default {
  "toast.connected": "Connected to {game}",
  "toast.connectionLost": "{game} telemetry lost — reconnecting",
  "toast.gameDetected": "{game} detected — showing its dashboards.",
  "toast.lapCompleted": "Lap {n}: {time}",
  "toast.packetDetected": "Packet {p} detected",
  "toast.psFound": "PlayStation found at {ip}",
  "toast.psNotFound": "No PlayStation running GT7 was found on this network.",
  "toast.recordingStarted": "Recording started",
  "toast.recordingStopped": "Recording saved",
  "toast.referenceUpdated": "Reference lap updated ({time})",
  "toast.trackIdentified": "Track identified: {name}",
  "toast.trackLearned": "Track map learned",
  "toast.trackProbable": "Probably {name} — confirmed after a full lap",

  "report.ready": "Session ended: driving report ready ({laps} {laps:lap|laps}).",
  "report.open": "Open report",

  "notify.bestTitle": "New best lap",
  "notify.connTitle": "Telemetry lost",
  "notify.connBody": "{game} stopped sending data.",
  "notify.reportTitle": "Session ended",
  "notify.reportBody": "Your driving report is ready ({laps} {laps:lap|laps}).",
};
