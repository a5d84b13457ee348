import type en from "../en/laps";

export default {
  "laps.you": "Você",
  "laps.lap": "volta {n}",
  "laps.lapChoice": "Volta",
  "laps.session": "Sessão",
  "laps.chooseSession": "Sessão…",
  "laps.searchSessions": "Buscar sessões",
  "laps.invalid": "volta inválida",
  "laps.drift": "Drift",
  "laps.rewinds": "⟲ retrocesso ×{n}",
  "laps.noDetailedLaps": "nenhuma volta com dados detalhados",
  "laps.chooseHint": "Escolha uma sessão e uma volta para vê-la na pista.",
  "laps.braking": "Frenagem {n}",
  "laps.analysing": "Analisando…",
  "laps.openDashboard": "Abrir o painel",
  "laps.connectGame": "Conectar o jogo",

  "history.type.unknown": "Desconhecido",
  "history.type.practice": "Treino",
  "history.type.qualifying": "Classificação",
  "history.type.race": "Corrida",
  "history.type.timeTrial": "Tomada de tempo",

  "boards.legend": "Placas:",
  "boards.source.estimated": "Estimada",
  "boards.source.confirmed": "Confirmada",
  "boards.source.community": "Comunidade",
  "boards.source.mine": "Sua marcação",
  "boards.legendHint":
    "Estimada: calculada pelo Corvane a partir da pista (150/100/50 m antes do início da curva), pode não coincidir com o jogo. Confirmada: documentada por uma fonte real. Comunidade: marcada por pilotos e aprovada pela equipe do Corvane. Sua: marcada por você, aguardando aprovação. Marque placas em Pistas → Marcar placas de frenagem.",

  "track.source.surveyed": "Pista mapeada",
  "track.source.surveyed.hint": "As bordas da pista foram medidas no próprio jogo.",
  "track.source.reference": "Circuito real",
  "track.source.reference.hint":
    "O traçado do circuito real, ajustado à linha percorrida. A versão do jogo pode ser um pouco diferente.",
  "track.source.approximate": "Traçado aproximado",
  "track.source.approximate.hint": "A forma da pista é conhecida, mas as bordas são estimadas.",
  "track.source.learned": "Traçado aprendido",
  "track.source.learned.hint": "Desenhado a partir das suas voltas. Melhora conforme você pilota.",
} satisfies typeof en;
