import type en from "../en/online";

export default {
  "online.title": "Sua equipe online",
  "online.intro":
    "Entre na sua conta Corvane. Seu histórico local fica neste aparelho; o compartilhamento online é opcional.",
  "online.noService":
    "Esta versão não tem serviço online, então login, equipes e rankings não estão disponíveis.",
  "online.signIn": "Entrar",
  "online.username": "Usuário",
  "online.password": "Senha",
  "online.session": "As credenciais ficam só na memória. Entre de novo depois de reiniciar o app.",
  "online.working": "Trabalhando…",
  "online.portalHelp":
    "Contas são criadas e recuperadas, e membros de equipe gerenciados, no portal web.",
  "online.portal": "Portal da conta e da equipe",
  "online.signOut": "Sair",
  "online.close": "Fechar",

  "online.error": "Não foi possível falar com o serviço online. Tente de novo.",
  "online.error.credentials":
    "Usuário, e-mail ou senha incorretos. Confira seus dados e tente de novo.",
  "online.error.unauthorized": "Sua sessão terminou. Entre de novo.",
  "online.error.invite": "Este convite é inválido, expirou ou já foi usado.",
  "online.error.quota": "O limite de equipes ou de membros foi atingido.",
  "online.error.rate": "Muitas tentativas. Espere alguns minutos antes de tentar de novo.",
  "online.error.logout": "Você saiu. A sessão vai terminar sozinha.",

  "online.ranking.title": "Ranking automático de melhor volta",
  "online.ranking.on": "Ligado",
  "online.ranking.off": "Desligado",
  "online.ranking.explain":
    "Depois que você aceitar, o app envia só voltas novas válidas enquanto esta conta estiver conectada. Seu nome de exibição, usuário, tempo de volta, jogo, traçado, carro/classe e modo de sessão ficam públicos. Arquivos de sessão e traçados de telemetria nunca vão para o ranking.",
  "online.ranking.pending":
    "O compartilhamento local parou. A remoção do ranking público espera uma conexão.",
  "online.ranking.active": "Novas voltas elegíveis serão compartilhadas automaticamente.",
  "online.ranking.inactive": "O compartilhamento de melhor volta está desligado.",
  "online.ranking.revoke": "Revogar e remover meus tempos",
  "online.ranking.revokeConfirm":
    "Revogar o consentimento do ranking e remover seus tempos públicos?",
  "online.ranking.optIn": "Participar com as próximas voltas",

  "online.teams": "Suas equipes",
  "online.teams.refresh": "Atualizar equipes",
  "online.teams.team": "Equipe",
  "online.teams.more": "Nova equipe ou convite",
  "online.teams.none": "Crie uma equipe ou entre com um convite.",
  "online.teams.or": "ou",
  "online.teams.create": "Criar equipe",
  "online.teams.name": "Nome da equipe",
  "online.teams.join": "Entrar na equipe",
  "online.teams.code": "Código de convite de uso único",
  "online.role.owner": "Dono",
  "online.role.coach": "Treinador",
  "online.role.driver": "Piloto",

  "online.library": "Biblioteca de sessões da equipe",
  "online.libraryHint":
    "Sessões compartilhadas são privadas para os membros atuais. Sair de uma equipe remove seus envios e os comentários que você escreveu.",
  "online.library.refresh": "Atualizar biblioteca",
  "online.library.following":
    "Desconecte do piloto remoto para compartilhar ou importar sessões locais.",
  "online.uploadHint":
    "Escolha uma sessão concluída que você pilotou. Até 8 MiB por arquivo, 200 voltas, 20 envios e 64 MiB por conta. O compartilhamento é explícito; sessões importadas ficam de fora.",
  "online.library.own": "Sua sessão concluída",
  "online.library.noOwn": "Nenhuma sessão própria concluída nesta página.",
  "online.library.previous": "Página anterior",
  "online.library.next": "Próxima página",
  "online.library.share": "Compartilhar com esta equipe",
  "online.library.shared": "Sessão compartilhada",
  "online.library.noShared": "Nenhuma sessão compartilhada nesta página.",
  "online.library.import": "Importar e abrir a análise",
  "online.library.delete": "Excluir sessão compartilhada",
  "online.library.deleteConfirm":
    "Excluir esta sessão online e seus comentários? O histórico local é mantido.",
  "online.library.invalid": "A sessão está incompleta, danificada ou passa dos limites de envio.",
  "online.library.changed":
    "Esta sessão já foi compartilhada com outros dados. Exclua o envio anterior antes de compartilhar de novo.",

  "online.feedback": "Comentários do treinador",
  "online.feedback.none": "Nenhum comentário ainda.",
  "online.feedback.lap": "Volta",
  "online.feedback.whole": "Sessão inteira",
  "online.feedback.exercise": "Exercício de treino",
  "online.feedback.note": "Observação",
  "online.feedback.add": "Adicionar comentário",
  "online.feedback.delete": "Excluir comentário",
  "online.feedback.deleteConfirm": "Excluir este comentário e o exercício?",
  "online.feedback.status": "Situação",
  "online.feedback.planned": "Planejado",
  "online.feedback.practicing": "Praticando",
  "online.feedback.completed": "Concluído",
} satisfies typeof en;
