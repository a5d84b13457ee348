import type en from "../en/versions";

export default {
  "version.title": "Versões",
  "version.hint":
    "Desfazer volta passo a passo ({n} {n:passo|passos} nesta sessão). Uma versão é uma cópia salva do painel inteiro, mantida mesmo depois de fechar o app: uma é salva automaticamente antes de cada grande mudança (tema, modelo, importação, limpar uma tela), quando você abre o editor e a cada 10 minutos de edição.",
  "version.namePlaceholder": "Nome (opcional)",
  "version.saveNow": "Salvar versão agora",
  "version.saved": "Versão salva",
  "version.none": "Nenhuma versão ainda.",
  "version.restore": "Restaurar",
  "version.delete": "Excluir",
  "version.restored": "Painel restaurado para {when}. Desfazer traz o estado anterior de volta.",
  "version.unreadable": "Não foi possível ler esta versão.",
  "version.startOver": "Recomeçar do painel padrão",
  "version.startOverQuestion":
    "Substituir as quatro telas pelas padrão? (O painel atual é salvo como versão antes.)",
  "version.startOverYes": "Sim, recomeçar",
  "version.startedOver": "Painel padrão restaurado. Desfazer traz o anterior de volta.",
  "version.manual": "Salva por você",
  "version.auto.theme": "Antes de mudar as cores",
  "version.auto.template": "Antes de carregar um modelo",
  "version.auto.import": "Antes de uma importação",
  "version.auto.clear": "Antes de limpar uma tela",
  "version.auto.clone": "Antes de copiar uma tela",
  "version.auto.canvas": "Antes de mudar a resolução",
  "version.auto.restore": "Antes de restaurar uma versão",
  "version.auto.reset": "Antes de recomeçar",
  "version.auto.editor": "Quando o editor foi aberto",
  "version.auto.periodic": "Automática (a cada 10 minutos)",
} satisfies typeof en;
