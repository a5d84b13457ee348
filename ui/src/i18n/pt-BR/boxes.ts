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
  "boxes.forward": "Trazer para a frente",
  "boxes.backward": "Enviar para trás",
} satisfies typeof en;
