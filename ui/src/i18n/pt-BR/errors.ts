import type en from "../en/errors";

export default {
  "error.generic": "Algo deu errado: {detail}",
  "error.page": "Algo deu errado nesta tela.",
  "error.pageHint": "O resto do app continua funcionando. Tente de novo ou volte ao painel.",
  "error.retry": "Tentar de novo",
  "error.home": "Voltar ao painel",
  "error.loadSettings":
    "Não foi possível ler suas configurações. O Corvane está usando os valores padrão e não vai gravá-los por cima das suas.",
  "error.loadDocument": "Não foi possível carregar os painéis. Seu documento atual foi mantido.",

  "error.fileWrite": "Não foi possível gravar o arquivo ({detail}).",
  "error.gameOpen": "Não foi possível abrir a conexão com o jogo ({detail}).",
  "error.ipRequired": "Informe o IP do PlayStation ou use Procurar PlayStation.",
  "error.pcIpRequired": "Informe o IP do PC que está rodando o jogo.",
  "error.recordLiveOnly": "Só dá para gravar uma sessão ao vivo. Conecte ao jogo primeiro.",
  "error.replayDamaged": "A gravação está danificada: só a parte anterior ao dano é reproduzida.",
  "error.replayOpen": "Não foi possível abrir a gravação ({detail}).",
  "error.saveBeforeClose":
    "O Corvane continuou aberto porque nem tudo pôde ser salvo. Tente fechar de novo.",
  "error.trackImport": "Não foi possível importar a pista ({detail}).",
  "error.tooManySectors":
    "Os setores não foram alterados: uma volta tem no máximo 32 divisões. Remova uma para marcar outra.",

  "error.native.sessionNotFound": "Essa sessão não está mais no seu histórico.",
  "error.native.noLapData": "Esta volta não tem dados detalhados.",
  "error.native.notTrackFile": "Este não é um arquivo de pista legível.",
  "error.native.trackNewer": "Este arquivo de pista é de uma versão mais nova do app.",
  "error.native.trackTooShort": "A pista é curta demais para ser guardada.",
  "error.native.trackDamaged": "O arquivo de pista está danificado.",
  "error.native.trackTooLarge": "O arquivo de pista é grande demais.",

  "reference.incompatibleContext":
    "A volta de referência precisa ser do mesmo jogo, carro e pista.",
  "reference.invalid": "Essa volta não pode ser usada como referência.",
  "reference.needTrack": "Dê uma volta primeiro, para o app reconhecer a pista.",
  "reference.noSamples": "Essa volta não tem dados detalhados para comparar.",
  "reference.otherTrack": "Essa volta foi feita em outra pista.",

  "history.saveFailed": "Não foi possível salvar a sessão",
  "history.keptOnDiskHint":
    "O que ainda não foi salvo aguarda no disco, e o Corvane salva sozinho assim que puder.",
  "history.heldInMemoryHint":
    "O que ainda não foi salvo está só na memória e se perderia se o Corvane fechasse agora.",
  "history.journalSetAside":
    "O arquivo das voltas que aguardavam para ser salvas estava danificado e não pôde ser lido. Ele foi guardado como {detail}, e as novas voltas são salvas normalmente.",
  "history.readOnly":
    "Não é possível gravar na pasta de dados: {detail}. Seu histórico é mostrado, mas nada novo pode ser salvo nela: as voltas feitas agora se perdem quando o app fechar.",
  "history.diskFull":
    "O disco da pasta de dados está cheio. {detail} {detail:volta está|voltas estão} só na memória e {detail:seria perdida|seriam perdidas} se o Corvane fechasse agora; o Corvane {detail:a|as} salva sozinho assim que houver espaço.",
  "history.journalFailed":
    "Não foi possível gravar no disco as voltas que aguardam para ser salvas. {detail} {detail:volta está|voltas estão} só na memória e {detail:seria perdida|seriam perdidas} se o Corvane fechasse agora; o Corvane continua tentando.",
  "history.damaged":
    "O arquivo do histórico está danificado: algumas sessões ou voltas não podem ser lidas. Restaure um backup em Configurações → Backup e restauração.",
  "history.damageNotFound":
    "O arquivo do histórico não pôde ser lido como deveria, mas uma verificação do arquivo inteiro não encontrou dano. Se sessões ou voltas ainda não abrirem, restaure um backup em Configurações → Backup e restauração.",
  "history.heldLapsSaved":
    "{detail} {detail:volta que estava|voltas que estavam} só na memória {detail:foi salva|foram salvas} no disco.",
} satisfies typeof en;
