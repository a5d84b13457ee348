import type en from "../en/multilap";

export default {
  "multilap.intro":
    "Inspecione de 2 a 4 voltas gravadas do mesmo jogo, carro e traçado. A é a referência. Escolha sessões e voltas explicitamente e então carregue a comparação. Voltas importadas também podem ser inspecionadas.",
  "multilap.previous": "Sessões anteriores",
  "multilap.next": "Próximas sessões",
  "multilap.page": "Página {n} · {total} {total:sessão|sessões}",
  "multilap.refresh": "Atualizar sessões",
  "multilap.noRows":
    "Nenhuma sessão com carro, traçado identificados e voltas salvas nesta página. Grave uma sessão ou revise o contexto dela no Histórico.",
  "multilap.loadFailed": "Não foi possível carregar as sessões ou as voltas detalhadas.",
  "multilap.retry": "Tentar de novo",
  "multilap.session": "Sessão {letter}",
  "multilap.lap": "Volta {letter}",
  "multilap.chooseLap": "Escolha uma volta",
  "multilap.estimated": "Tempo estimado",
  "multilap.truncated": "Mostrando as primeiras 500 voltas com traçado guardado nesta sessão.",
  "multilap.addLap": "Adicionar outra volta",
  "multilap.removeLap": "Remover a volta {letter}",
  "multilap.alignment": "Alinhamento",
  "multilap.alignment.distance": "Distância normalizada da volta",
  "multilap.alignment.time": "Tempo gravado decorrido",
  "multilap.channelsTitle": "Canais",
  "multilap.channel": "Canal {n}",
  "multilap.removeChannel": "Remover o canal {n}",
  "multilap.addChannel": "Adicionar canal",
  "multilap.duplicate": "Escolha uma volta salva diferente para cada posição.",
  "multilap.load": "Carregar comparação",
  "multilap.compareFailed":
    "Não foi possível carregar estes traçados. Verifique jogo, carro, traçado e dados detalhados. Tente o alinhamento por tempo se a distância não estiver disponível.",
  "multilap.hint.distance":
    "A reprodução segue o relógio gravado de A e alinha as outras voltas pela fração da distância medida. B−A/C−A/D−A comparam tempos gravados no mesmo progresso; positivo significa atrás de A. Isto não é uma nota do acerto.",
  "multilap.hint.time":
    "Cada volta segue o mesmo relógio gravado decorrido. Valores fora da cobertura gravada ficam ausentes; nenhuma diferença alinhada por distância é mostrada.",
  "multilap.note":
    "Reprodução visual da telemetria salva da volta, amostrada em 501 pontos. Canais ausentes e lacunas ficam vazios. O relógio gravado é independente do tempo oficial da volta. Não reproduz arquivos de gravação no painel ao vivo.",
  "multilap.lengthsDiffer":
    "Os comprimentos medidos das voltas diferem mais de 3%. Verifique o traçado e a cobertura antes de interpretar o alinhamento por distância.",
  "multilap.partial": "Traçado parcial ou interrompido",
  "multilap.inspectionOnly": "Volta inválida, estimada ou de drift — só para inspeção",
  "multilap.dashes": "A: contínua · B: traços longos · C: pontos · D: traço e ponto",
  "multilap.fuelUnits":
    "As unidades de combustível são desconhecidas ou diferentes. Inspecione os valores individuais na tabela.",
  "multilap.noValues": "Este canal não tem valores gravados nas voltas escolhidas.",
  "multilap.valuesAtCursor": "Valores no cursor da reprodução",
  "multilap.channels": "Canais",
  "multilap.elapsed": "Tempo gravado decorrido",
  "multilap.againstA": "Diferença de tempo contra A",
} satisfies typeof en;
