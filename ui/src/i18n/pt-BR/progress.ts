export default {
  "analysis.tab.report": "Relatório da sessão",
  "analysis.tab.report.tip": "Uma sessão inteira de relance: ritmo, stints, pneus e combustível.",
  "analysis.tab.progress": "Progresso",
  "analysis.tab.progress.tip": "Como seus tempos melhoraram ao longo dos dias, curva a curva.",
  "analysis.tab.training": "Treino",
  "analysis.tab.training.tip": "Metas de treino e quanto falta para alcançá-las.",

  "progress.combination": "Jogo, carro e traçado",
  "progress.noCombination":
    "Pilote e identifique um carro e um traçado para acompanhar seu progresso. Você pode organizar sessões antigas na biblioteca de sessões.",
  "progress.organize": "Organizar sessões",
  "progress.hint":
    "O ritmo usa voltas completas e válidas com tempo oficial. A média precisa de 2 voltas; a consistência, de 3. Sessões importadas e as que você excluiu ficam fora destas estatísticas.",
  "progress.noSessions": "Nenhuma sessão elegível neste período.",
  "progress.loading": "Carregando o progresso…",
  "progress.error": "Não foi possível carregar o progresso. Tente de novo.",
  "progress.metric.bestLapMs": "Melhor volta",
  "progress.metric.averageMs": "Ritmo médio",
  "progress.metric.consistencyMs": "Consistência",
  "progress.chart": "Progresso ao longo das sessões",
  "progress.noValues": "Não há voltas oficiais suficientes para mostrar esta métrica.",
  "progress.table": "Progresso sessão a sessão",
  "progress.officialRecorded": "Oficiais / gravadas",
  "progress.validLaps": "Voltas válidas",
  "progress.otherLaps": "Outras voltas gravadas",
  "progress.otherCounts":
    "{invalid} {invalid:inválida|inválidas} · {estimated} {estimated:estimada|estimadas}",

  "training.intro":
    "Guarde exercícios do treino guiado e volte ao trecho de referência exato quando for treinar.",
  "training.manual":
    "Atualize seu progresso manualmente. Concluir um exercício não significa uma melhora medida.",
  "training.loading": "Carregando exercícios…",
  "training.loadFailed":
    "Não foi possível carregar seus exercícios. Os dados existentes não foram substituídos.",
  "training.filter": "Mostrar exercícios",
  "training.allStates": "Todos os status",
  "training.state.planned": "Planejado",
  "training.state.practicing": "Praticando",
  "training.state.completed": "Concluído",
  "training.noneWithState": "Nenhum exercício com este status.",
  "training.empty": "Ainda não há exercícios salvos. Salve um no treino guiado de uma sessão.",
  "training.status": "Status",
  "training.save": "Salvar alterações",
  "training.saved": "Alterações salvas",
  "training.delete": "Apagar exercício",
  "training.confirmDelete": "Apagar este exercício e suas notas? A sessão original é mantida.",
  "training.confirm": "Confirmar exclusão",
  "training.sourceGone":
    "A volta de origem não está mais disponível. Seu exercício e suas notas continuam salvos.",

  "cornerProgress.title": "Progresso por curva ao longo das sessões",
  "cornerProgress.limited":
    "Mostrando até 50 sessões recentes e 50 trechos de referência. Reduza o período para ver sessões mais antigas.",
  "cornerProgress.empty":
    "Nenhuma volta comparável foi encontrada nas sessões verificadas. São precisas zonas de frenagem medidas e parciais de distância completas.",
  "cornerProgress.method":
    "A melhor volta oficial válida com análise completa salva em cada sessão. O jogo, o carro e o traçado precisam coincidir.",
  "cornerProgress.sections":
    "Todos os trechos usam a mesma referência: de 1% da volta antes da frenagem até o início do trecho seguinte, incluindo a reta de saída. Os tempos de trecho são interpolados das parciais de distância.",
  "cornerProgress.reference": "Referência dos trechos: {date}, volta {lap}.",
  "cornerProgress.corner": "Curva",
  "cornerProgress.openReference": "Abrir trecho de referência",
  "cornerProgress.sectionMs": "Tempo do trecho",
  "cornerProgress.minSpeedKmh": "Velocidade mínima",
  "cornerProgress.brakePointM": "Ponto de frenagem normalizado",
  "cornerProgress.noTrend":
    "São precisas pelo menos duas sessões medidas para avaliar uma tendência.",
  "cornerProgress.noMeasurements": "Não há valores medidos para esta curva e esta métrica.",
  "cornerProgress.table": "Histórico medido da curva",
  "cornerProgress.distanceMismatch": "A distância difere da referência",
  "cornerProgress.delta": "Em relação à primeira medição",
  "cornerProgress.gaps":
    "— significa dado indisponível. As distâncias de frenagem são normalizadas pelo comprimento da volta de referência.",
  "cornerProgress.error": "Não foi possível carregar o histórico por curva.",
  "cornerProgress.loading": "Carregando o histórico por curva…",
  "progress.evolution": "Onde você melhorou",
  "progress.evolutionHint":
    "A melhor volta de uma sessão contra a de outra, zona de frenagem por zona de frenagem.",
  "progress.against": "Contra",
  "progress.record": "seu recorde",
};
