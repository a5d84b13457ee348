import type en from "../en/notices";

export default {
  "toast.connected": "Conectado ao {game}",
  "toast.connectionLost": "Telemetria do {game} perdida — reconectando",
  "toast.gameDetected": "{game} detectado — mostrando os painéis dele.",
  "toast.lapCompleted": "Volta {n}: {time}",
  "toast.packetDetected": "Pacote {p} detectado",
  "toast.psFound": "PlayStation encontrado em {ip}",
  "toast.psNotFound": "Nenhum PlayStation com o GT7 aberto foi encontrado nesta rede.",
  "toast.recordingStarted": "Gravação iniciada",
  "toast.recordingStopped": "Gravação salva",
  "toast.referenceUpdated": "Volta de referência atualizada ({time})",
  "toast.trackIdentified": "Pista identificada: {name}",
  "toast.trackLearned": "Mapa da pista aprendido",
  "toast.trackProbable": "Provavelmente {name} — confirmação depois de uma volta completa",

  "report.ready": "Sessão encerrada: relatório de pilotagem pronto ({laps} {laps:volta|voltas}).",
  "report.open": "Abrir relatório",

  "notify.bestTitle": "Nova melhor volta",
  "notify.connTitle": "Telemetria perdida",
  "notify.connBody": "O {game} parou de enviar dados.",
  "notify.reportTitle": "Sessão encerrada",
  "notify.reportBody": "Seu relatório de pilotagem está pronto ({laps} {laps:volta|voltas}).",
} satisfies typeof en;
