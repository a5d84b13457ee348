import type en from "../en/widgets";

export default {
  unknownWidget: "Widget desconhecido ({type})",
  "widget.failed": "Não foi possível desenhar este widget",
  "widget.gear": "MARCHA",
  "widget.lap": "VOLTA",
  "widget.unit.laps": "voltas",
  "widget.position": "POSIÇÃO",
  "widget.fuelHistory": "CONSUMO POR VOLTA",
  "widget.fuelHistory.empty": "Uma barra por volta, a partir da primeira",
  learningTrack: "APRENDENDO A PISTA",
  "learningTrack.help": "Complete uma volta limpa",

  "widget.pedal.throttle": "ACE",
  "widget.pedal.brake": "FRE",
  "widget.pedal.clutch": "EMB",
  "widget.pedal.throttleFiltered": "ACE F",
  "widget.pedal.brakeFiltered": "FRE F",

  "widget.laps.lap": "V",
  "widget.laps.time": "Tempo",
  "widget.laps.fuel": "Comb.",
  "widget.laps.max": "Máx",
  "widget.sectors.sector": "Setor",
  "widget.sectors.last": "Último",
  "widget.sectors.best": "Melhor",
  "widget.sectors.reference": "Ref.",

  "widget.flag.GREEN": "VERDE",
  "widget.flag.YELLOW": "AMARELA",
  "widget.flag.DOUBLE_YELLOW": "AMARELA DUPLA",
  "widget.flag.BLUE": "BANDEIRA AZUL",
  "widget.flag.WHITE": "BRANCA",
  "widget.flag.CHECKERED": "FIM",
  "widget.flag.RED": "BANDEIRA VERMELHA",
  "widget.flag.SAFETY_CAR": "SAFETY CAR",
  "widget.flag.BLACK": "BANDEIRA PRETA",

  "widget.pressure.measuring": "medindo…",
  "widget.pressure.target": "Alvo {low}–{high} {unit} · ajuste a frio",
  "widget.pressure.noTarget": "Defina a faixa ideal no inspetor",

  "widget.weather.now": "Chuva agora",
  "widget.weather.in10": "Em 10 min",
  "widget.weather.in30": "Em 30 min",
  "widget.weather.wet": "Pista molhada",

  "widget.tower.waiting": "Aguardando a classificação…",
  "widget.tower.lapsDown": "+{n}V",
  "tower.title": "Torre de tempos",
  "tower.pos": "Pos",
  "tower.driver": "Piloto",
  "tower.class": "Classe",
  "tower.laps": "Voltas",
  "tower.gap": "Gap",
  "tower.interval": "Int.",
  "tower.last": "Última",
  "tower.best": "Melhor",
  "tower.tyre": "Pneu",
  "tower.pit": "Box",
  "tower.leader": "Líder",
  "tower.lapsDown": "+{n} {n:volta|voltas}",
  "tower.tyreAge": "{n} {n:volta|voltas}",
  "tower.stops": "{n} {n:parada|paradas}",
  "tower.out": "FORA",
  "tower.waiting": "Aguardando a classificação da sessão…",
  "tower.notSent":
    "Este jogo só envia dados do carro do próprio piloto: não há torre de tempos para ele.",

  "broadcasting.needed": "Exige uma configuração no ACC",
  "broadcasting.why": "O ACC só envia a lista de pilotos e o tempo com o broadcasting ligado.",
  "broadcasting.how": "Como ativar",
  "broadcasting.title": "Ativar o broadcasting do ACC",
  "broadcasting.step1": "Feche o ACC.",
  "broadcasting.step2":
    "No computador, abra a pasta Documentos → Assetto Corsa Competizione → Config.",
  "broadcasting.step3":
    "Abra o arquivo broadcasting.json com o Bloco de Notas (botão direito → Abrir com → Bloco de Notas).",
  "broadcasting.step4": 'Troque "updListenerPort": 0 por "updListenerPort": 9000.',
  "broadcasting.step5":
    'Confira que "connectionPassword" está como "vqz" (o padrão do jogo). Se estiver diferente, troque para "vqz".',
  "broadcasting.step6": "Salve (Ctrl+S) e feche o Bloco de Notas.",
  "broadcasting.step7":
    "Abra o ACC e entre na pista. Em poucos segundos este aviso some e os dados aparecem.",
  "broadcasting.hint":
    "Isso só precisa ser feito uma vez. O Corvane apenas lê os dados: ele não controla nada no jogo.",
} satisfies typeof en;
