import type en from "../en/tracks";

export default {
  "tracks.title": "Biblioteca de pistas",
  "tracks.empty":
    "Nenhuma pista aprendida ainda. Dê uma volta limpa com conexão ao vivo e o mapa é salvo automaticamente.",
  "tracks.probableTip":
    "(?): a pista foi reconhecida só por parte de uma volta. Uma volta completa nela a confirma.",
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
  "tracks.sectors.full": "Uma volta tem no máximo {n} divisões: remova uma para marcar outra.",
  "tracks.duplicate": "Duplicar",
  "tracks.delete": "Excluir",
  "tracks.maps": "Mapas das pistas",
  "tracks.update": "Atualizar pistas",
  "tracks.updateTip": "Baixa os mapas de pista mais recentes.",
  "tracks.pack.summary":
    "{layouts} {layouts:traçado embutido|traçados embutidos} ({surveyed} com bordas medidas) · atualizado em {date}. Suas voltas dão nome à pista e somam as zebras, a grama e a brita que você toca.",
  "tracks.pack.world":
    "Circuitos reais para os outros jogos: {n} baixados ({date}). Eles são encaixados na linha que suas voltas ensinam ao app.",
  "tracks.pack.worldCarried":
    "Circuitos reais para os outros jogos: {n} vêm com o app. Eles são encaixados na linha que suas voltas ensinam ao app.",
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
    "{places} {places:pista|pistas} · {layouts} {layouts:traçado|traçados} · {surveyed} com o mapa completo (limites, zebras e áreas de escape)",
  "tracks.catalog.world":
    "{n} {n:circuito real|circuitos reais}. O mapa aparece sozinho quando você pilota em um deles.",
  "tracks.catalog.worldHint": "O app encaixa o circuito na linha que suas voltas ensinam.",
  "tracks.catalog.surveyedTip": "Mapa completo: limites da pista, zebras e áreas de escape.",
  "tracks.catalog.lineTip":
    "Só o contorno: suas voltas somam as zebras e áreas de escape que você toca.",
  "tracks.catalog.reverse": "invertido",
  "tracks.catalog.drove": "Você já pilotou",
  "tracks.catalog.none": "Nenhuma pista com esse nome.",
  "tracks.preview": "Contorno da pista: clique na linha para adicionar uma divisão de setor",
  "tracks.learning": "APRENDENDO A PISTA",
  "tracks.sources": "Fontes dos mapas",
  "tracks.credits":
    "Contornos das pistas do GT7: gt7-datalogger-track-data, CC0 1.0 (domínio público); seus traçados foram gravados com o gt-telemetry, MIT. Circuitos reais: a base de pistas da TUM, LGPL-3.0, cujas linhas centrais vêm do OpenStreetMap (© colaboradores do OpenStreetMap, ODbL). O Corvane não tem vínculo com os fabricantes dos jogos.",
  "boards.mark.title": "Marcar placas de frenagem",
  "boards.mark.lead":
    "Ajude outros pilotos: pare ao lado de uma placa de frenagem no {game} e marque onde ela fica. A equipe do Corvane revisa as marcações antes de aparecerem nos mapas de todos.",
  "boards.mark.step1": "Vá até a placa e pare com o retrovisor lateral alinhado a ela.",
  "boards.mark.step2": "Escolha o número da placa, o lado da pista e a unidade.",
  "boards.mark.step3": "Aperte o botão para marcar e siga para a próxima placa.",
  "boards.mark.board": "Placa",
  "boards.mark.side": "Lado",
  "boards.mark.left": "Esquerda",
  "boards.mark.right": "Direita",
  "boards.mark.unit": "Unidade",
  "boards.mark.metres": "Metros",
  "boards.mark.feet": "Pés",
  "boards.mark.noPosition":
    "O {game} não envia a posição do carro, então não dá para marcar placas nele.",
  "boards.mark.noCar": "Conecte o {game} e entre na pista.",
  "boards.mark.noTrack":
    "A pista ainda não é conhecida: dê uma volta para que ela seja reconhecida.",
  "boards.mark.unnamed":
    "Esta pista ainda não tem nome: dê um nome a ela na biblioteca acima para marcar as placas.",
  "boards.mark.ready": "Carro parado: pronto para marcar.",
  "boards.mark.stop": "Pare o carro com o retrovisor alinhado à placa.",
  "boards.mark.button": "Marcar placa {n}",
  "boards.mark.marked": "Placa {n} marcada.",
  "boards.mark.markedOffset": "Placa {n} marcada, {m} m {dir} da estimativa.",
  "boards.mark.after": "depois",
  "boards.mark.before": "antes",
  "boards.mark.signIn":
    "{n} {n:marcação esperando|marcações esperando} envio. Entre na sua conta Corvane para {n:enviá-la|enviá-las}.",
  "boards.mark.openOnline": "Abrir Online",
  "boards.mark.send": "Enviar {n} {n:marcação|marcações}",
  "boards.mark.sending": "Enviando…",
  "boards.mark.sendFailed":
    "Não foi possível enviar agora ({code}). Elas ficam guardadas e você pode tentar de novo.",
  "boards.mark.allSent": "Tudo enviado. A equipe do Corvane revisa e aprova as placas.",
  "boards.mark.sent": "enviada · aguardando aprovação",
  "boards.mark.notSent": "não enviada",
  "boards.mark.delete": "Excluir marcação",
  "boards.mark.otherTracks": "Mais {n} {n:marcação|marcações} em outras pistas.",
  "tracks.noDownloads": "Esta versão não tem endereços para baixar mapas de pistas.",
} satisfies typeof en;
