import type en from "../en/boxes";

export default {
  "boxes.grid": "Grade",
  "boxes.snap": "Encaixar",
  "boxes.gridSize": "Tamanho da grade",
  "boxes.customGrid": "Personalizado…",
  "boxes.undo": "Desfazer",
  "boxes.redo": "Refazer",
  "boxes.widgets": "Widgets",
  "boxes.properties": "Propriedades",
  "boxes.layers": "Camadas",
  "boxes.geometry": "Posição e tamanho",
  "boxes.width": "Largura",
  "boxes.height": "Altura",
  "boxes.forward": "Trazer para a frente",
  "boxes.backward": "Enviar para trás",
  "boxes.done": "Concluir",
} satisfies typeof en;
