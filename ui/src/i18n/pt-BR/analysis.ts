import type en from "../en/analysis";

export default {
  "analysis.title": "Análise",
  "analysis.hint":
    "Compare duas voltas na pista (a sua, duas suas ou a de um amigo), ou abra o relatório de pilotagem de uma sessão.",
  "analysis.tab.lap": "Uma volta",
  "analysis.tab.lap.tip":
    "Uma das suas voltas em detalhe: traçado, velocidade, freio e acelerador.",
  "analysis.tab.compare": "Comparar voltas",
  "analysis.tab.compare.tip":
    "Duas voltas lado a lado no traçado — suas ou de um amigo — para ver onde você ganha e perde tempo.",
  "analysis.tab.multilap": "Várias voltas",
  "analysis.tab.multilap.tip": "Várias voltas sobrepostas para encontrar consistência.",
  "analysis.empty":
    "Ainda não há sessões guardadas com voltas detalhadas: pilote algumas voltas e elas aparecem aqui.",
  "analysis.compareWithAnother": "Comparar com outra volta",
} satisfies typeof en;
