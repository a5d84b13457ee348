import type en from "../en/dashboard";

export default {
  "screen.default.0": "Corrida",
  "screen.default.1": "Classificação",
  "screen.default.2": "Engenharia",
  "screen.default.3": "Estratégia",
  "screen.default.4": "Overlay do jogo",
  "screen.default.5": "Overlay da live",

  "alert.lowFuel": "COMBUSTÍVEL BAIXO",
  "alert.fuelDeficit": "COMBUSTÍVEL NÃO CHEGA AO FIM",
  "alert.connectionLost": "CONEXÃO COM O {game} PERDIDA",
  "alert.offTrack": "FORA DA PISTA",
  "alert.revLimit": "LIMITADOR",
  "alert.slip": "PATINAGEM EXCESSIVA",
  "alert.wheelLock": "RODA TRAVANDO",

  "viewer.hint": "Teclas 1–4 trocam de tela · Esc para sair",
  "viewer.hintWindowed": "Teclas 1–4 trocam de tela · F para tela cheia",
  "viewer.touchHint": "Deslize para trocar de tela · toque para ocultar",
  "viewer.move": "Arraste para mover · clique duas vezes para voltar ao lugar",
  "viewer.nav": "Páginas",
  "viewer.noScreen": "Esta tela está vazia. Abra o editor para montá-la.",
  "viewer.rotate": "Gire o aparelho para ver o painel maior",
  "editor.fullscreen": "Tela cheia",
  "editor.requires": "Requer {cap}",
  "editor.unavailableNow": "Indisponível no modo de telemetria atual",

  "replay.play": "Reproduzir",
  "replay.pause": "Pausar",
  "replay.restart": "Reiniciar",
  "replay.seek": "Posição do replay",
  "replay.speed": "Velocidade do replay",
} satisfies typeof en;
