import type en from "../en/settings";

export default {
  "settings.title": "Configurações",
  "settings.index": "Índice das configurações",
  "settings.search": "Buscar configurações",
  "settings.noMatch": "Nenhuma configuração com esse nome.",
  "settings.technical": "Modo técnico",
  "settings.technicalTip":
    "Mostra todas as opções e detalhes técnicos de uma vez. Desligado, cada tela mostra o essencial e o resto fica em “Mais opções”.",
  "settings.group.start": "Primeiros passos",
  "settings.group.race": "Na pista e na live",
  "settings.group.data": "Dados e gravação",
  "settings.group.system": "Sistema",
  "settings.connection": "Conexão",

  "settings.units": "Unidades",
  "settings.speed": "Velocidade",
  "settings.temperature": "Temperatura",
  "settings.pressure": "Pressão dos pneus",

  "settings.display": "Tela",
  "settings.language": "Idioma",
  "settings.uiScale": "Escala da interface",
  "settings.uiScaleTip":
    "Aumenta ou diminui tudo nas páginas do app (os painéis de corrida ficam como estão).",
  "settings.theme": "Tema",
  "settings.theme.dark": "Escuro",
  "settings.theme.oled": "Preto OLED",
  "settings.theme.contrast": "Alto contraste",
  "settings.themeTip":
    "Escuro é o padrão. OLED usa preto puro (economiza bateria em celulares OLED). Alto contraste deixa o texto mais forte.",
  "settings.antialias": "Anti-aliasing (texto e bordas suaves)",
  "settings.antialiasTip":
    "Suaviza texto e bordas. Desligado fica mais nítido e um pouco mais leve em aparelhos lentos.",
  "settings.fps": "Limite de FPS do painel",
  "settings.fps.display": "Taxa do monitor (até 120 FPS)",
  "settings.fpsTip":
    "Quantas vezes por segundo o painel é redesenhado. Menos FPS = menos bateria e calor.",

  "settings.dashboard": "Painel",
  "settings.viewerFit": "Formato da tela",
  "settings.viewerFit.fill": "Preencher a tela (os widgets alargam, o texto não estica)",
  "settings.viewerFit.fit": "Manter o layout exato (barras nas laterais)",
  "settings.viewerFitTip":
    "Preencher: o painel cobre a tela toda e as caixas crescem. Manter: preserva o formato exato, com barras nas bordas.",
  "settings.viewerRotate": "Ao girar o aparelho",
  "settings.viewerRotate.adapt": "Reorganizar os widgets",
  "settings.viewerRotate.keep": "Manter o layout principal",
  "settings.viewerRotateTip":
    "Quando você gira o celular ou tablet: reorganizar os widgets ou manter o layout original.",
  "settings.viewerNav": "Ícones das páginas no painel",
  "settings.viewerNav.always": "Sempre (apagados até usar)",
  "settings.viewerNav.auto": "Só ao mexer o mouse / tocar",
  "settings.viewerNav.hidden": "Escondidos",
  "settings.viewerNavTip":
    "A barra de ícones das páginas sobre o painel: sempre visível, só quando você se mexe, ou escondida.",
  "settings.defaultScreen": "Tela inicial",
  "settings.defaultScreenTip": "Qual das 4 telas do painel abre primeiro.",
  "settings.lastUsedScreen": "Última tela usada",
  "alerts.mute": "Silenciar alertas",
  "alerts.muteTip":
    "Desliga o bipe dos avisos do painel (combustível, pneus…). Os avisos continuam aparecendo e o engenheiro continua falando.",
  "settings.monitor": "Monitor da tela cheia",
  "settings.monitorTip": "Em qual monitor o painel fica em tela cheia.",
  "settings.fullscreenStyle": "Modo de tela cheia",
  "settings.fullscreenStyle.fullscreen": "Tela cheia",
  "settings.fullscreenStyle.borderless": "Janela sem bordas",
  "settings.fullscreenStyleTip":
    "A tela cheia do sistema, ou uma janela sem bordas cobrindo o monitor (troca de app mais rápida).",
  "settings.shortcuts": "Atalhos do painel",
  "settings.shortcut.screen": "Tela {n}",
  "settings.shortcut.next": "Próxima tela",
  "settings.shortcut.prev": "Tela anterior",
  "settings.shortcuts.overlay": "Overlay do jogo",
  "settings.shortcuts.overlayHint":
    "Funcionam com o jogo em foco. Use uma combinação com Ctrl, Alt ou Shift.",
  "settings.shortcut.overlayToggle": "Mostrar e esconder o overlay",
  "settings.shortcut.overlayEdit": "Editar o overlay sobre o jogo",
  "settings.pressKey": "Pressione uma tecla…",
  "settings.pressCombo": "Pressione a combinação (Esc cancela)",

  "pitwall.title": "Pit wall (vários monitores)",
  "pitwall.hint":
    "Qualquer página pode ter sua própria janela: use o botão de janela no canto superior direito da página e arraste a janela para outro monitor. As janelas mostram os mesmos dados ao vivo.",
  "pitwall.none": "Nenhuma página destacada ainda.",
  "pitwall.reopen": "Reabrir as janelas ao abrir o app",
  "pitwall.open": "Abrir meu pit wall",
  "pitwall.forget": "Esquecer as janelas",

  "notify.title": "Notificações",
  "notify.hint":
    "Aparecem na tela de bloqueio e na central de notificações enquanto o Corvane está em segundo plano.",
  "notify.webHint": "Disponível no app instalado (computador e celular).",
  "notify.enabled": "Avisar quando o app estiver em segundo plano",
  "notify.denied": "As notificações do Corvane estão bloqueadas nas configurações do sistema.",
  "notify.engineerMessage": "Mensagens do engenheiro",
  "notify.engineers": "Um engenheiro entra ou sai",
  "notify.driverLink": "O link com o piloto cai",
  "notify.sessionEnded": "Uma sessão termina e o relatório fica pronto",
  "notify.bestLap": "Uma nova melhor volta",
  "notify.connectionLost": "A telemetria do jogo cai",

  "settings.recording": "Gravação",
  "settings.autoRecord": "Começar a gravar automaticamente quando o carro entra na pista",
  "settings.autoRecordTip":
    "Grava suas voltas sozinho quando o carro entra na pista, para você estudar depois.",
  "settings.retentionDays": "Excluir sessões com mais de (dias, 0 = manter todas)",
  "settings.retentionDaysTip": "Exclui sessões antigas para liberar espaço. 0 mantém tudo.",

  "settings.derived": "Telemetria calculada",
  "settings.derivedTip":
    "Ajuste fino dos números que o app calcula a partir da telemetria (patinagem, travamento, consumo, força G).",
  "settings.slipDeadZone": "Zona morta de deslizamento (m/s)",
  "settings.slipDeadZoneTip":
    "Abaixo desta diferença de velocidade entre a roda e o carro, não conta como deslizamento.",
  "settings.wheelspin": "Limite de patinagem (razão de deslizamento)",
  "settings.wheelspinTip":
    "Quanto mais rápido que o carro uma roda pode girar antes de acender “patinagem”.",
  "settings.lockup": "Limite de travamento (razão de deslizamento)",
  "settings.lockupTip":
    "Quanto mais devagar que o carro uma roda pode girar antes de acender “travamento”.",
  "settings.fuelWindow": "Média móvel de combustível (voltas)",
  "settings.fuelWindowTip":
    "Quantas voltas entram na média de combustível. Mais voltas = um número mais estável.",
  "settings.excludeInvalid": "Excluir voltas inválidas das médias",
  "settings.excludeInvalidTip": "Voltas cortadas ou penalizadas não entram nas médias.",
  "settings.gSmoothing": "Suavização da força G",
  "settings.gSmoothing.off": "desligada",
  "settings.gSmoothing.low": "baixa",
  "settings.gSmoothing.medium": "média",
  "settings.gSmoothing.high": "alta",
  "settings.gSmoothingTip": "Suaviza o medidor de força G, que pula muito em zebras e ondulações.",
  "settings.reference": "Volta de referência",
  "settings.reference.best": "Melhor da sessão",
  "settings.reference.previous": "Volta anterior",
  "settings.reference.selected": "Volta escolhida",
  "settings.referenceTip":
    "A volta com que o delta compara: a sua melhor, a anterior ou uma que você escolher.",

  "settings.advanced": "Avançado",
  "settings.heartbeat": "Intervalo do heartbeat",
  "settings.heartbeatTip":
    "De quanto em quanto tempo o app avisa o PlayStation que continua ouvindo. Só mude se a telemetria cair sozinha.",
  "settings.autoReconnect": "Reconectar automaticamente quando a telemetria parar",
  "settings.autoReconnectTip":
    "Se a telemetria parar (ao voltar para o menu, por exemplo), o app reconecta sozinho.",
  "settings.showSingleSource": "Mostrar canais de fonte única na biblioteca",
  "settings.showSingleSourceTip": "Também lista no editor os dados que só um jogo envia.",
  "settings.dataDir": "Pasta de dados",
  "settings.dataDirTip": "Onde ficam suas sessões, painéis e configurações neste aparelho.",
  "settings.exportLog": "Exportar log de diagnóstico",
  "settings.logHint":
    "Salva um registro do que aconteceu no app (conexões e erros). Ele fica com você — anexe-o ao relatar um problema.",
  "settings.resetData": "Apagar os dados do app",
  "settings.resetConfirm": "Isso apaga layouts, sessões, gravações e pistas aprendidas. Continuar?",

  "settings.about": "Sobre",
  "settings.version": "Versão",
  "settings.protocol": "Suporte à telemetria do GT7",
  "settings.carDb": "Banco de carros",
  "settings.channels": "Canais de telemetria",
  "settings.privacyTitle": "Privacidade e direitos",
  "settings.privacy":
    "Funciona offline, sem rastreamento de uso. Contas online e compartilhamento são opcionais.",
  "settings.rights":
    "O Corvane é um app independente. Os nomes de jogos e consoles pertencem aos seus donos.",
} satisfies typeof en;
