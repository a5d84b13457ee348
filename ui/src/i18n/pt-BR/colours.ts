import type en from "../en/colours";

export default {
  "colours.title": "Cores do painel",
  "colours.hint":
    "Um tema muda as cores de todos os widgets das quatro telas de uma vez. Para mudar um único widget, selecione-o e use Cores no painel à direita — o que você define lá sempre vence o tema.",
  "colours.strip":
    "Remover também as cores definidas em widgets individuais ({n}) para o tema valer em todo lugar",
  "colours.frame": "Moldura colorida",
  "colours.none": "Nenhuma",
  "colours.oneColour": "Uma cor",
  "colours.byData": "Por tipo de dado",
  "colours.frameColour": "Cor da moldura",
  "colours.thickness": "Espessura",
  "colours.byDataHint":
    "Cada tipo de dado tem sua cor: motor/marcha vermelho, velocidade/movimento azul, tempos roxo, combustível âmbar, pneus verde.",
  "colours.frameHint":
    "Uma borda colorida opcional em volta de cada display. Um widget pode ter sua própria moldura (Cores → Moldura).",
  "colours.button": "Cores",
} satisfies typeof en;
