import type en from "../en/inspector";

export default {
  "inspector.title": "Inspetor de telemetria",
  "inspector.search": "Filtrar canais…",
  "inspector.noMatch": "Nenhum canal do {game} corresponde a esse filtro.",
  "inspector.raw": "Diagnóstico dos pacotes",
  "inspector.channel": "Canal",
  "inspector.value": "Valor",
  "inspector.unit": "Unidade",
  "inspector.source": "Origem",
  "inspector.available": "Disponível",
  "inspector.updated": "Atualizado",
  "inspector.unavailable": "Não enviados pelo GT7 (INDISPONÍVEL)",
  "inspector.unavailable.help":
    "Valores que outros simuladores mostram e que a telemetria do GT7 não contém. O app nunca os inventa.",

  "sessions.ams2Delta":
    "Tempo decorrido da volta comparado com a referência ativa na mesma distância informada pelo jogo. Referências antigas usam a trajetória gravada. Tempos com mais de 500 ms de atraso escondem o delta.",
  "sessions.ams2Temperature":
    "As temperaturas dos pneus no AMS2 usam a leitura da banda de rodagem, como o HUD Default 1. No PC do jogo, a memória compartilhada preserva a precisão; por UDP pode haver 1 °C de diferença. Leituras locais em Celsius sem decimais seguem a formatação do jogo.",
} satisfies typeof en;
