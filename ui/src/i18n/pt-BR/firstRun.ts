import type en from "../en/firstRun";

export default {
  "splash.slogan": "Cada volta tem algo a dizer.",

  "welcome.title": "Bem-vindo ao grid!",
  "welcome.lead": "A equipe está pronta. Monte seu painel, conecte seu jogo e bora correr.",
  "welcome.connect": "Conectar jogo",
  "welcome.engineer": "Entrar como engenheiro",

  "wizard.title": "Conecte seu jogo",
  "wizard.p1.body":
    "O app lê a telemetria de Gran Turismo 7, F1 25, Forza Motorsport, Forza Horizon 4/5/6, Assetto Corsa, Assetto Corsa Competizione, Assetto Corsa EVO, Automobilista 2, Le Mans Ultimate e iRacing. Cada jogo tem seus próprios painéis.",
  "wizard.p1.b1":
    "Consoles e outros PCs precisam estar na mesma rede deste aparelho. Simuladores de PC lidos por memória compartilhada (ACC, iRacing, Le Mans Ultimate) precisam deste app no mesmo PC com Windows.",
  "wizard.p1.b1.linux":
    "Consoles e outros PCs precisam estar na mesma rede deste aparelho. Simuladores de PC lidos por memória compartilhada (ACC, Assetto Corsa EVO, iRacing, Le Mans Ultimate) só funcionam no Windows: no Linux, a telemetria deles vem apenas da demo e de gravações.",
  "wizard.p1.b2":
    "O jogo precisa estar aberto, com a saída de telemetria ligada — o próximo passo mostra onde.",
  "wizard.p1.b3":
    "Gran Turismo 7: veja o IP do PlayStation em Configurações → Rede → Status da conexão → Ver status da conexão → Endereço IPv4.",
  "wizard.p2.title": "Jogo e conexão",
  "wizard.p3.title": "Status",
  "wizard.found": "Jogo encontrado",
  "wizard.receiving": "Recebendo telemetria",
  "wizard.pps": "{n} pacotes/s",
  "wizard.packet": "Pacote {p}",
  "wizard.failed": "Nenhuma telemetria recebida ainda",
  "wizard.demoRunning":
    "A demo está rodando: os painéis mostram dados inventados, não os do jogo. Conecte o jogo quando quiser a telemetria dele.",
  "wizard.replayRunning":
    "Uma gravação está tocando: os painéis mostram a sessão gravada, não o jogo. Pare a gravação e conecte o jogo quando quiser a telemetria dele.",
  "wizard.tips":
    "Confira se o jogo está aberto com a telemetria ligada, se os dois aparelhos estão na mesma rede, se o endereço e a porta estão certos e se o firewall permite o app.",
  "wizard.skip": "Pular por enquanto",

  "tour.start": "Começar",
  "tour.next": "Próximo",
  "tour.back": "Voltar",
  "tour.done": "Concluir",
  "tour.skip": "Pular guia",
  "tour.close": "Fechar",
  "tour.progress": "Passo {n} de {total}",
  "tour.replayButton": "Rever guia",
  "tour.replayTip": "Mostra de novo o guia que apresenta cada parte do app.",

  "tour.intro.title": "Bem-vindo ao Corvane!",
  "tour.intro.body":
    "Vamos dar uma volta rápida pelo app? Leva um minuto. Você pode pular agora e rever quando quiser nas Configurações.",
  "tour.dashboard.title": "Painel",
  "tour.dashboard.body":
    "Seus instrumentos ao vivo, em tela cheia. Mexa o mouse (ou toque na tela) para mostrar os botões que levam ao resto do app.",
  "tour.editor.title": "Editor",
  "tour.editor.body":
    "Monte os painéis do seu jeito: arraste widgets, mude cores e tamanhos. As telas 5 e 6 são o overlay do jogo e o overlay da live (OBS).",
  "tour.sessions.title": "Sessões",
  "tour.sessions.body":
    "Cada volta que você dá fica guardada aqui, com carro, pista e tempos. Busque, filtre e importe sessões.",
  "tour.analysis.title": "Análise",
  "tour.analysis.body":
    "Estude suas voltas: uma volta em detalhe, duas voltas comparadas no traçado e sua evolução ao longo do tempo. As abas no topo separam cada tipo de análise.",
  "tour.tools.title": "Ferramentas (Box)",
  "tour.tools.body": "Calculadora de combustível, sugestões de setup e sua biblioteca de setups.",
  "tour.tracks.title": "Pistas",
  "tour.tracks.body":
    "Mapas das pistas que o app conhece. Você também pode marcar placas de frenagem para a comunidade.",
  "tour.engineer.title": "Engenheiro remoto",
  "tour.engineer.body":
    "Um amigo acompanha sua corrida ao vivo pelo app dele e manda mensagens para você. É só compartilhar o código.",
  "tour.online.title": "Online",
  "tour.online.body": "Sua conta, sua equipe, desafios e rankings com outros pilotos.",
  "tour.connection.title": "Conecte o jogo",
  "tour.connection.body":
    "Tudo começa aqui: escolha o jogo e conecte. Sem jogo aberto? Use a demo para ver o app funcionando.",
  "tour.status.title": "Status da conexão",
  "tour.status.body":
    "Este selo mostra, em todas as páginas, se o jogo está conectado e enviando dados.",
  "tour.replay.title": "Tudo pronto!",
  "tour.replay.body":
    "Clique aqui sempre que quiser rever este guia. E, ao deixar o ponteiro parado sobre quase qualquer coisa (ou segurar o dedo, no celular), aparece uma dica.",
} satisfies typeof en;
