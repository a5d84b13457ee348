// Numbers in words, as the voices should say them: festival and espeak-ng read digits, but not
// always as a race engineer would ("1:23" as "one twenty-three"), and espeak-ng makes every number
// masculine ("dois voltas").

const EN_ONES = [
  "zero",
  "one",
  "two",
  "three",
  "four",
  "five",
  "six",
  "seven",
  "eight",
  "nine",
  "ten",
  "eleven",
  "twelve",
  "thirteen",
  "fourteen",
  "fifteen",
  "sixteen",
  "seventeen",
  "eighteen",
  "nineteen",
];
const EN_TENS = [
  "",
  "",
  "twenty",
  "thirty",
  "forty",
  "fifty",
  "sixty",
  "seventy",
  "eighty",
  "ninety",
];

/** 0 to 9,999 in English words: 1,120 is "one thousand one hundred and twenty". */
function englishWords(n) {
  if (n < 20) {
    return EN_ONES[n];
  }
  if (n < 100) {
    return n % 10 === 0 ? EN_TENS[n / 10] : `${EN_TENS[Math.floor(n / 10)]} ${EN_ONES[n % 10]}`;
  }
  const [big, name] = n < 1000 ? [100, "hundred"] : [1000, "thousand"];
  const head = `${englishWords(Math.floor(n / big))} ${name}`;
  const rest = n % big;
  if (rest === 0) {
    return head;
  }
  return rest < 100 ? `${head} and ${englishWords(rest)}` : `${head} ${englishWords(rest)}`;
}

const PT_ONES = [
  "zero",
  "um",
  "dois",
  "três",
  "quatro",
  "cinco",
  "seis",
  "sete",
  "oito",
  "nove",
  "dez",
  "onze",
  "doze",
  "treze",
  "catorze",
  "quinze",
  "dezesseis",
  "dezessete",
  "dezoito",
  "dezenove",
];
const PT_TENS = [
  "",
  "",
  "vinte",
  "trinta",
  "quarenta",
  "cinquenta",
  "sessenta",
  "setenta",
  "oitenta",
  "noventa",
];
const PT_HUNDREDS = [
  "",
  "cento",
  "duzentos",
  "trezentos",
  "quatrocentos",
  "quinhentos",
  "seiscentos",
  "setecentos",
  "oitocentos",
  "novecentos",
];

/** 0 to 1,999 in Portuguese words; `feminine` for "uma", "duas", "duzentas". */
function portugueseWords(n, feminine) {
  const ones = (k) => (feminine && k === 1 ? "uma" : feminine && k === 2 ? "duas" : PT_ONES[k]);
  if (n < 20) {
    return ones(n);
  }
  if (n < 100) {
    return n % 10 === 0 ? PT_TENS[n / 10] : `${PT_TENS[Math.floor(n / 10)]} e ${ones(n % 10)}`;
  }
  if (n < 1000) {
    if (n === 100) {
      return "cem";
    }
    const head = PT_HUNDREDS[Math.floor(n / 100)];
    const hundreds = feminine ? head.replace(/os$/, "as") : head;
    return n % 100 === 0 ? hundreds : `${hundreds} e ${portugueseWords(n % 100, feminine)}`;
  }
  const rest = n % 1000;
  if (rest === 0) {
    return "mil";
  }
  // "mil e vinte", "mil e duzentos", but "mil cento e vinte".
  const joined = rest < 100 || rest % 100 === 0;
  return `mil${joined ? " e" : ""} ${portugueseWords(rest, feminine)}`;
}

const PT_ORDINAL_ONES = [
  "",
  "primeiro",
  "segundo",
  "terceiro",
  "quarto",
  "quinto",
  "sexto",
  "sétimo",
  "oitavo",
  "nono",
];
const PT_ORDINAL_TENS = ["", "décimo", "vigésimo", "trigésimo", "quadragésimo"];

/** 1 to 49: "décimo segundo". */
function portugueseOrdinal(n) {
  const tens = PT_ORDINAL_TENS[Math.floor(n / 10)];
  const ones = PT_ORDINAL_ONES[n % 10];
  return [tens, ones].filter(Boolean).join(" ");
}

/** The number words of one language, by the placeholders of the clip scripts. */
export const NUMBER_WORDS = {
  en: {
    n: (n) => englishWords(n),
    nf: (n) => englishWords(n),
    ord: (n) => englishWords(n),
    // 4 is "point four", 12 "one point two".
    tenths: (n) =>
      n < 10
        ? `point ${englishWords(n)}`
        : `${englishWords(Math.floor(n / 10))} point ${englishWords(n % 10)}`,
    // 83 is "one twenty three", 65 "one oh five", 120 "two minutes": the tenths clip follows.
    laptime: (s) => {
      const minutes = Math.floor(s / 60);
      const seconds = s % 60;
      if (minutes === 0) {
        return englishWords(seconds);
      }
      if (seconds === 0) {
        return minutes === 1 ? "one minute" : `${englishWords(minutes)} minutes`;
      }
      const after = seconds < 10 ? `oh ${englishWords(seconds)}` : englishWords(seconds);
      return `${englishWords(minutes)} ${after}`;
    },
  },
  "pt-BR": {
    n: (n) => portugueseWords(n, false),
    nf: (n) => portugueseWords(n, true),
    ord: (n) => portugueseOrdinal(n),
    tenths: (n) =>
      `${portugueseWords(Math.floor(n / 10), false)} vírgula ${portugueseWords(n % 10, false)}`,
    // 83 is "um minuto e vinte e três": the tenths clip, "vírgula cinco", follows.
    laptime: (s) => {
      const minutes = Math.floor(s / 60);
      const seconds = s % 60;
      if (minutes === 0) {
        return portugueseWords(seconds, false);
      }
      const head = minutes === 1 ? "um minuto" : `${portugueseWords(minutes, false)} minutos`;
      return seconds === 0 ? head : `${head} e ${portugueseWords(seconds, false)}`;
    },
  },
};
