import type en from "../en/tracks";

export default {
  "tracks.title": "Biblioteca de pistas",
  "tracks.empty":
    "Nenhuma pista aprendida ainda. Dê uma volta limpa com conexão ao vivo e o mapa é salvo automaticamente.",
  "tracks.current": "Atual",
  "tracks.name": "Nome",
  "tracks.layout": "Traçado",
  "tracks.fromTelemetry":
    "Salva a partir da telemetria — uma linha central pilotada, não os limites oficiais da pista.",
  "tracks.length": "Comprimento",
  "tracks.samples": "Amostras",
  "tracks.saved": "Salva em",
  "tracks.sectors": "Setores personalizados",
  "tracks.sectors.help": "Cada divisão corta a volta nessa fração do comprimento.",
  "tracks.sectors.remove": "Remover S{n}",
  "tracks.sectors.clear": "Limpar setores",
  "tracks.duplicate": "Duplicar",
  "tracks.delete": "Excluir",
  "tracks.maps": "Mapas das pistas",
  "tracks.update": "Atualizar pistas",
  "tracks.updateTip": "Baixa os mapas de pista mais recentes.",
  "tracks.pack.summary":
    "{layouts} traçados embutidos ({surveyed} com bordas medidas) · atualizado em {date}. Suas voltas dão nome à pista e somam as zebras, a grama e a brita que você toca.",
  "tracks.pack.world":
    "Circuitos reais para os outros jogos: {n} baixados ({date}). Eles são encaixados na linha que suas voltas ensinam ao app.",
  "tracks.pack.worldNone":
    "Nenhum circuito real baixado ainda: atualize para receber 25 circuitos famosos para os outros jogos.",
  "tracks.progress.checking": "Verificando…",
  "tracks.progress.downloading": "Baixando {n} de {total}…",
  "tracks.progress.building": "Montando os mapas…",
  "tracks.updated":
    "Mapas das pistas atualizados: {n} novos ou melhorados. Eles funcionam offline a partir de agora.",
  "tracks.upToDate": "Os mapas das pistas já estão atualizados.",
  "tracks.failed":
    "Não foi possível baixar as pistas agora — os mapas atuais continuam funcionando ({error})",
  "tracks.import": "Importar",
  "tracks.export": "Exportar",
  "tracks.catalog.title": "Todas as pistas",
  "tracks.catalog.search": "Buscar pistas",
  "tracks.catalog.summary":
    "{places} pistas · {layouts} traçados · {surveyed} com o mapa completo (limites, zebras e áreas de escape)",
  "tracks.catalog.world":
    "{n} circuitos reais. O mapa aparece sozinho quando você pilota em um deles.",
  "tracks.catalog.worldHint": "O app encaixa o circuito na linha que suas voltas ensinam.",
  "tracks.catalog.surveyedTip": "Mapa completo: limites da pista, zebras e áreas de escape.",
  "tracks.catalog.lineTip":
    "Só o contorno: suas voltas somam as zebras e áreas de escape que você toca.",
  "tracks.catalog.reverse": "invertido",
  "tracks.catalog.drove": "Você já pilotou",
  "tracks.catalog.none": "Nenhuma pista com esse nome.",
  "tracks.preview": "Contorno da pista: clique na linha para adicionar uma divisão de setor",
  "tracks.learning": "APRENDENDO A PISTA",
} satisfies typeof en;
