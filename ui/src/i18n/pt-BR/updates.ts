import type en from "../en/updates";

export default {
  "updates.title": "Atualizações do app",
  "updates.available": "Atualização disponível · {version}",
  "updates.version": "Versão atual: {version}",
  "updates.initial": "Procure uma nova versão beta.",
  "updates.idle": "Você está usando o beta mais recente.",
  "updates.checking": "Procurando atualizações…",
  "updates.downloading": "Baixando a atualização…",
  "updates.preparing": "Salvando seus dados antes da atualização…",
  "updates.installing": "Instalando a atualização…",
  "updates.restartRequired": "Reinicie o app para continuar.",
  "updates.hint": "Seus dados são salvos primeiro e depois o app reinicia.",

  "updates.check": "Procurar atualizações",
  "updates.apply": "Atualizar e reiniciar",
  "updates.restart": "Reiniciar o app",
  "updates.later": "Depois",

  "updates.error.network":
    "Não foi possível procurar ou baixar a atualização. Confira sua conexão e tente de novo.",
  "updates.error.signature":
    "Não foi possível verificar a assinatura da atualização, por isso ela não foi instalada.",
  "updates.error.persistence":
    "Não foi possível salvar seus dados, por isso a atualização não foi instalada.",
  "updates.error.install": "Não foi possível instalar a atualização. Tente de novo.",

  "updates.blocker.recording": "Pare a gravação antes de atualizar.",
  "updates.blocker.remote": "Encerre o link com o engenheiro antes de atualizar.",
  "updates.blocker.maintenance": "Aguarde o fim do backup ou da restauração antes de atualizar.",
  "updates.blocker.session": "Termine sua sessão e desconecte antes de atualizar.",
  "updates.blocker.closing": "O app está fechando.",

  "updates.unsupported.platform":
    "As atualizações estão disponíveis no app instalado no computador.",
  "updates.unsupported.package":
    "Esta instalação não se atualiza sozinha. Atualize-a do mesmo jeito que você a instalou.",
  "updates.unsupported.development": "Esta versão não tem serviço de atualização.",
} satisfies typeof en;
