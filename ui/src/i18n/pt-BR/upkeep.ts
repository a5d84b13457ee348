import type en from "../en/upkeep";

export default {
  "maintenance.title": "Atualizando os dados locais",
  "maintenance.hint":
    "Aguarde o fim da operação. Suas janelas serão recarregadas se os dados forem restaurados.",

  "bugReport.label": "Relatar um problema",
  "bugReport.error": "Relatar este erro",
  "bugReport.hint": "Abre o formulário do site para revisar e enviar um relato",
  "bugReport.opening": "Abrindo o formulário…",
  "bugReport.failed": "Não foi possível abrir o navegador. Tente de novo.",
  "bugReport.unavailable": "Esta versão não tem um site para receber relatos.",
  "bugReport.id": "ID do erro: {id}",

  "support.label": "Suporte",
  "support.hint": "Abre o grupo de suporte e comunidade",
  "support.soon": "O grupo de suporte chega em breve.",
  "support.failed": "Não foi possível abrir o grupo de suporte.",

  "terms.open": "Termos de uso",
  "terms.accepted": "Você já aceitou estes termos.",
  "terms.meta": "Versão {version} — {date}",
} satisfies typeof en;
