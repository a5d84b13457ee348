import type en from "../en/connection";

export default {
  "conn.state.DISCONNECTED": "Desconectado",
  "conn.state.CONNECTING": "Conectando",
  "conn.state.WAITING_FOR_GAME": "Aguardando {game}",
  "conn.state.CONNECTED": "Conectado",
  "conn.state.PACKETS_RECEIVED": "Pacotes recebidos",
  "conn.state.DECRYPTION_ERROR": "Erro de decodificação",
  "conn.state.UDP_PORT_BUSY": "Porta UDP ocupada",
  "conn.state.CONNECTION_LOST": "Conexão perdida",

  "conn.msg.idle": "Não conectado. Informe o IP do PlayStation e clique em Conectar.",
  "conn.msg.idleWithIp":
    "Não conectado. Clique em Conectar para receber a telemetria do PlayStation.",
  "conn.msg.idleGame":
    "Não conectado. Clique em Conectar para começar a receber a telemetria do jogo.",
  "conn.msg.ipRequired": "Informe o IP do PlayStation (ou use Procurar PlayStation).",
  "conn.msg.connecting": "Heartbeat enviado ao PlayStation…",
  "conn.msg.packetsReceived": "Primeiros pacotes do GT7 recebidos — estabelecendo a transmissão…",
  "conn.msg.connected": "Recebendo a telemetria do GT7.",
  "conn.msg.waiting":
    "Ainda sem telemetria. Confira se o Gran Turismo 7 está aberto e se você está em um menu ou na pista.",
  "conn.msg.decrypt":
    "Os pacotes chegam, mas não podem ser decodificados. Eles podem vir de outro jogo ou de uma versão não suportada do GT7.",
  "conn.msg.portBusy":
    "A porta UDP 33740 já está em uso. Outro aplicativo de telemetria do GT7 pode estar aberto — feche-o e o app tenta de novo sozinho.",
  "conn.msg.portBusyGame":
    "A porta UDP {port} já está em uso. Feche o programa que a está usando e conecte de novo.",
  "conn.msg.portsBusy":
    "As portas UDP {ports} já estão em uso. Feche o programa que as está usando e detecte o jogo de novo.",
  "conn.msg.socketError":
    "Não foi possível abrir o socket de rede. Confira as configurações do firewall.",
  "conn.msg.sendBlocked":
    "Este aparelho não tem permissão para enviar na rede local. Permita o acesso à “Rede Local” para o Corvane (iPhone/iPad: Ajustes → Privacidade e Segurança → Rede Local; Android: permissões do app → Dispositivos por perto / Rede local), confira se o Wi-Fi está ligado e desligue qualquer VPN.",
  "conn.msg.lost": "A telemetria parou. Reconectando automaticamente…",
  "conn.msg.lostClosed":
    "A telemetria parou. A reconexão automática está desligada — clique em Conectar para continuar.",
  "conn.msg.searching": "Procurando na rede local um PlayStation com o GT7 aberto…",
  "conn.msg.notFound":
    "Nenhum PlayStation com o GT7 aberto respondeu nesta rede. Confira se o GT7 está aberto e se os dois aparelhos estão na mesma rede, ou digite o IP.",
  "conn.msg.demo": "Mostrando dados de DEMO. Estes valores não vêm do Gran Turismo 7.",
  "conn.msg.replay": "Reproduzindo uma sessão gravada.",
  "conn.msg.detecting": "Aguardando a primeira telemetria de um jogo compatível…",
  "conn.msg.waitingGame":
    "Aguardando a telemetria do jogo. Ative-a no jogo (veja acima) e comece a pilotar.",
  "conn.msg.receivingGame": "Recebendo a telemetria do jogo.",
  "conn.msg.lostGame": "O jogo parou de enviar telemetria (menu, pausa ou jogo fechado).",
  "conn.msg.pcIpRequired": "Informe o IP do PC que está rodando o Assetto Corsa.",
  "conn.msg.windowsOnly": "Este jogo só pode ser lido no PC com Windows em que ele roda.",
  "conn.msg.unreadFormat":
    "Estão chegando datagramas, mas num formato que o Corvane não lê. Confira as configurações de telemetria do jogo (veja acima).",
  "conn.msg.unreadFormat.f1":
    "Estão chegando datagramas, mas num formato que o Corvane não lê. No F1 25, ajuste Telemetria → Formato UDP para 2025.",
  "conn.msg.unreadFormat.forza":
    "Estão chegando datagramas, mas num formato que o Corvane não lê. No Forza, ajuste o formato do pacote do Data Out para “Car Dash”.",
  "conn.msg.unreadFormat.ams2":
    "Estão chegando datagramas, mas num formato que o Corvane não lê. No Automobilista 2, ajuste Opções → Sistema → Versão do protocolo UDP para Project CARS 2.",
  "conn.msg.unreadFormat.detecting":
    "Estão chegando datagramas, mas num formato que o Corvane não lê. No F1 25, ajuste o Formato UDP para 2025; no Forza, o formato do pacote do Data Out para “Car Dash”; no Automobilista 2, a Versão do protocolo UDP para Project CARS 2.",

  "conn.ip": "IP do PlayStation",
  "conn.ipPlaceholder": "192.168.x.x",
  "conn.ipTip":
    "O endereço do seu PS5/PS4 na rede. Não sabe qual é? Use “Procurar PlayStation” ou veja no console em Configurações › Rede › Status da conexão.",
  "conn.mode": "Modo de pacote",
  "conn.mode.AUTO": "Automático (o mais completo)",
  "conn.modeTip":
    "Qual pacote de dados pedir ao GT7. O automático escolhe o mais completo que o jogo aceita.",
  "conn.connect": "Conectar",
  "conn.connectTip": "Começa a receber a telemetria do jogo.",
  "conn.disconnect": "Desconectar",
  "conn.find": "Procurar PlayStation",
  "conn.find.help":
    "Envia o heartbeat do GT7 uma vez para a sua rede local (broadcast e os endereços da sua sub-rede Wi-Fi/Ethernet) e para no primeiro pacote do GT7. Nenhum outro endereço é vasculhado.",
  "conn.test": "Testar conexão",
  "conn.testTip": "Conecta por alguns segundos e diz se a telemetria está chegando.",
  "conn.test.running": "Testando…",
  "conn.test.ok":
    "PlayStation encontrado · recebendo a telemetria do GT7 · {rate} pacotes/s · Pacote {p}",
  "conn.test.fail": "Ainda sem telemetria do GT7. {reason}",
  "conn.demo": "Iniciar demo",
  "conn.demoStop": "Parar demo",
  "conn.replayStop": "Parar a reprodução",
  "conn.demoTip": "Reproduz dados fictícios para você ver os painéis sem o jogo.",
  "conn.autoConnect": "Conectar automaticamente ao abrir",
  "conn.autoConnectTip": "Ao abrir, o Corvane já se conecta ao último jogo e IP.",
  "conn.details": "Detalhes técnicos e ajuda",
  "conn.permissionDenied":
    "O acesso à rede local foi negado. Permita “Dispositivos por perto / Rede local” para o Corvane em Configurações → Apps do Android para receber a telemetria.",
  "conn.firewall.win":
    "Windows: permita o app em redes privadas quando o Firewall do Windows Defender perguntar, ou crie uma regra de entrada para UDP 33740.",
  "conn.firewall.linux":
    "Linux: se houver um firewall ligado (ufw ou firewalld), libere a entrada UDP na porta 33740 vinda da sua rede local.",
  "conn.firewall.mac":
    "macOS: permita o acesso à “Rede Local” para o app em Ajustes do Sistema → Privacidade e Segurança → Rede Local.",
  "conn.firewall.ios":
    "iPhone/iPad: permita a “Rede Local” quando for perguntado, ou depois em Ajustes → Privacidade e Segurança → Rede Local → Corvane. Mantenha o app aberto na tela enquanto pilota.",
  "conn.firewall.android":
    "Android: o celular precisa estar no mesmo Wi-Fi do PlayStation (não nos dados móveis). Mantenha o app aberto na tela enquanto pilota.",

  "game.label": "Jogo",
  "game.setup": "No jogo:",
  "game.auto": "Detectar o jogo automaticamente e trocar para os painéis dele",
  "game.autoTip":
    "Quando chegam dados de outro jogo, o app troca sozinho para os painéis desse jogo.",
  "game.detect": "Detectar jogo",
  "game.detect.help":
    "Detectar jogo escuta F1 25, Forza e Automobilista 2 nesta rede e, em um PC com Windows, procura Assetto Corsa, ACC, Assetto Corsa EVO, iRacing e Le Mans Ultimate. O Gran Turismo 7 precisa do IP do PlayStation: escolha-o na lista.",
  "game.detecting": "Detectando jogo…",
  "game.port": "Porta UDP",
  "game.pcIp": "IP do PC",
  "game.thisDevice": "Envie a telemetria para este aparelho: {ips} (porta {port}).",
  "game.linuxRecordedOnly":
    "O {game} só entrega a telemetria pela memória compartilhada de um PC com Windows: no Linux, a telemetria dele vem apenas da demo e de gravações.",
  "game.privacy":
    "A telemetria é lida apenas desta rede local (ou deste computador) e nunca sai do aparelho.",

  "bench.title": "Bancada de análise portátil",
  "bench.pcOnly":
    "{game} só roda no computador. Neste celular, use o Corvane como bancada de análise: conecte-se ao Corvane do seu PC e baixe suas sessões para estudar em qualquer lugar.",
  "bench.pcOnlyDesktop":
    "{game} só é lido no PC com Windows onde ele roda. Neste computador, use o Corvane como bancada de análise: conecte-se ao Corvane daquele PC e baixe suas sessões para estudar aqui.",
  "bench.how":
    "No PC: Engenheiro → Sou o piloto → Compartilhar minha sessão. Aqui: Engenheiro → Sou o engenheiro, cole o código e conecte. Depois toque em Baixar em Sessões.",
  "bench.go": "Conectar ao meu PC",

  "remote.title": "Engenheiro remoto",
  "remote.driver": "o piloto",
  "remote.connNote": "Você está acompanhando {name}: a conexão com o jogo é do app do piloto.",

  "diag.psip": "IP do PlayStation",
  "diag.port": "Porta local de recepção",
  "diag.requested": "Pacote solicitado",
  "diag.type": "Tipo de pacote",
  "diag.packets": "Pacotes recebidos",
  "diag.rate": "Taxa de pacotes",
  "diag.age": "Tempo desde o último pacote",
  "diag.id": "ID do pacote",
  "diag.dropped": "Perdidos (estimativa)",
  "diag.loss": "Perda (estimativa)",
  "diag.heartbeat": "Heartbeat",
  "diag.heartbeatSent": "{n} enviados, último: {age}",
  "diag.decryptErrors": "Erros de decodificação",
  "diag.ignored": "Ignorados (outros aparelhos)",
  "diag.unread": "Não lidos (outro formato)",
  "diag.lastError": "Último erro de rede",
} satisfies typeof en;
