import type en from "../en/rules";

export default {
  "rule.title": "Estilo condicional",
  "rule.if": "Se",
  "rule.then": "Então",
  "rule.add": "Adicionar regra",
  "rule.absolute": "Comparar o valor absoluto |x|",
  "rule.value": "valor",
  "rule.channel": "canal",
  "rule.greater": "maior que",
  "rule.greaterOrEqual": "maior ou igual",
  "rule.less": "menor que",
  "rule.lessOrEqual": "menor ou igual",
  "rule.equals": "igual a",
  "rule.notEqual": "diferente de",
  "rule.between": "entre",
  "rule.isTrue": "é verdadeiro",
  "rule.isFalse": "é falso",
  "rule.flash": "Piscar",
  "rule.pulse": "Pulsar",
  "rule.hide": "Ocultar",
  "rule.showOnlyWhenTrue": "Mostrar só quando verdadeiro",
} satisfies typeof en;
