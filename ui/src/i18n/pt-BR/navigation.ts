import type en from "../en/navigation";

export default {
  "nav.dashboard": "Painel",
  "nav.editor": "Editor",
  "nav.sessions": "Sessões",
  "nav.analysis": "Análise",
  "nav.tools": "Ferramentas",
  "nav.tracks": "Pistas",
  "nav.engineer": "Engenheiro",
  "nav.online": "Online",
  "nav.settings": "Configurações",
  "nav.inspector": "Inspetor de telemetria",
  "nav.more": "Mais",

  "nav.short.dashboard": "Início",
  "nav.short.editor": "Editor",
  "nav.short.sessions": "Sessões",
  "nav.short.analysis": "Análise",
  "nav.short.tools": "Box",
  "nav.short.tracks": "Pistas",
  "nav.short.engineer": "Equipe",
  "nav.short.online": "Online",
  "nav.short.settings": "Ajustes",
  "nav.short.inspector": "Inspetor",

  "nav.tip.dashboard": "Seus instrumentos ao vivo, em tela cheia.",
  "nav.tip.editor": "Monte e personalize seus painéis.",
  "nav.tip.sessions": "Todas as sessões que você pilotou, volta a volta.",
  "nav.tip.analysis": "Estude uma volta, compare voltas e acompanhe sua evolução.",
  "nav.tip.tools": "Calculadora de combustível, estratégia de corrida e setups.",
  "nav.tip.tracks": "Os mapas de pista que o app conhece, com seus setores.",
  "nav.tip.engineer": "Compartilhe sua corrida com um engenheiro ou acompanhe um piloto.",
  "nav.tip.online": "Sua conta, equipe, desafios e rankings.",
  "nav.tip.settings": "Conexão com o jogo, unidades, tela e todo o resto.",
  "nav.tip.inspector": "Todos os dados brutos que vêm do jogo, canal por canal.",

  "pane.detach": "Abrir esta página em uma janela própria",
} satisfies typeof en;
