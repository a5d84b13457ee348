/*
 * Holds the vocabulary for telling questions apart, as fixed tables of words and short phrases
 * without logic of their own. Several tables share entries, so a hit in one does not settle the
 * question: "quantas voltas" is in tyre_age, fuel_laps and remaining alike, and other words have
 * to decide. A new entry has to be in the form normalize_text leaves, lower case and without
 * accents, or it cannot match.
 */
#pragma once

#include <array>
#include <string_view>

// The words by which the driver's questions are told apart, English and Portuguese side by side.
// Accents are folded as in normalize_text.
namespace corvane::max::keywords {

using namespace std::string_view_literals;

// The sv suffix gives the entries one type, string_view, from which to_array works out the element
// type and the count.
inline constexpr auto tyre =
    std::to_array({"pneu"sv, "pneus"sv, "tyre"sv, "tyres"sv, "tire"sv, "tires"sv, "borracha"sv});
// The wear table has "gasto" and usage has "gastando", so "gas" would catch both if it were
// compared as a prefix.
inline constexpr auto fuel =
    std::to_array({"combustivel"sv, "gasolina"sv, "fuel"sv, "tanque"sv, "tank"sv, "gas"sv});
// "Tempo" is Portuguese for both time and weather; here it sits with time, and the weather table
// leaves it out.
inline constexpr auto lap =
    std::to_array({"volta"sv, "voltas"sv, "lap"sv, "laps"sv, "tempo"sv, "time"sv});
inline constexpr auto quiet = std::to_array(
    {"silencio"sv, "cala"sv, "quieto"sv, "quiet"sv, "silence"sv, "shut up"sv, "fica quieto"sv});
// The phrase "volta a falar" contains "volta", which is also a lap word.
inline constexpr auto talk = std::to_array({"pode falar"sv, "volta a falar"sv, "fala comigo"sv,
                                            "talk to me"sv, "you can talk"sv, "radio on"sv});
inline constexpr auto less = std::to_array({"fala menos"sv, "menos"sv, "less"sv, "fewer"sv});
// A bare "mais" or "more" is not listed; "mais rapida", for one, asks about a lap.
inline constexpr auto more =
    std::to_array({"fala mais"sv, "more updates"sv, "talk more"sv, "mais informacao"sv});
inline constexpr auto repeat = std::to_array(
    {"repete"sv, "repetir"sv, "repeat"sv, "de novo"sv, "again"sv, "say again"sv, "come again"sv});
inline constexpr auto remind =
    std::to_array({"me chama"sv, "me avisa"sv, "chama"sv, "avisa"sv, "remind"sv, "call me"sv});
// These words also occur inside pit_timing phrases such as "should i pit", so a hit here alone
// does not tell a reminder from a request for advice.
inline constexpr auto box = std::to_array({"box"sv, "boxe"sv, "pit"sv, "parar"sv, "parada"sv});
inline constexpr auto tyre_age = std::to_array(
    {"idade"sv, "quantas voltas"sv, "how old"sv, "how many laps"sv, "age"sv, "laps on"sv});
inline constexpr auto wear =
    std::to_array({"desgaste"sv, "gasto"sv, "gastos"sv, "wear"sv, "worn"sv});
inline constexpr auto pressure =
    std::to_array({"pressao"sv, "pressoes"sv, "pressure"sv, "pressures"sv, "calibragem"sv});
inline constexpr auto brake = std::to_array({"freio"sv, "freios"sv, "brake"sv, "brakes"sv});
inline constexpr auto engine =
    std::to_array({"agua"sv, "oleo"sv, "motor"sv, "water"sv, "oil"sv, "engine"sv});
// A shorter list than damage, without "quebr", "estrago" and "avaria"; a word added to one is not
// in the other.
inline constexpr auto damage_veto = std::to_array({"dano"sv, "danos"sv, "damage"sv});
// The entry "quebr" is a stem, shared by "quebrou" and "quebrado", not a word in itself.
inline constexpr auto damage =
    std::to_array({"dano"sv, "danos"sv, "damage"sv, "quebr"sv, "estrago"sv, "avaria"sv});
inline constexpr auto weather =
    std::to_array({"clima"sv, "chuva"sv, "chover"sv, "weather"sv, "rain"sv,
                   "temperatura da pista"sv, "track temp"sv, "pista"sv});
inline constexpr auto pit_timing =
    std::to_array({"preciso parar"sv, "quando parar"sv, "parar quando"sv, "need to pit"sv,
                   "when do i pit"sv, "when to pit"sv, "do i need to stop"sv, "should i pit"sv,
                   "vou parar"sv, "tenho que parar"sv, "box quando"sv});
inline constexpr auto finish = std::to_array({"chega"sv, "fim"sv, "final"sv, "end"sv, "make it"sv,
                                              "enough"sv, "finish"sv, "da pra terminar"sv});
inline constexpr auto usage = std::to_array(
    {"consumo"sv, "por volta"sv, "per lap"sv, "usage"sv, "using"sv, "consumption"sv, "gastando"sv});
inline constexpr auto add = std::to_array(
    {"colocar"sv, "coloco"sv, "abastecer"sv, "botar"sv, "add"sv, "refuel"sv, "put in"sv});
inline constexpr auto fuel_laps =
    std::to_array({"quantas voltas"sv, "how many laps"sv, "voltas"sv, "laps"sv});
inline constexpr auto leader = std::to_array({"lider"sv, "leader"sv, "primeiro colocado"sv});
inline constexpr auto who = std::to_array({"quem"sv, "who"sv, "piloto"sv, "driver"sv});
inline constexpr auto ahead = std::to_array({"frente"sv, "ahead"sv, "in front"sv, "front"sv});
inline constexpr auto behind = std::to_array({"tras"sv, "atras"sv, "behind"sv, "back"sv});
inline constexpr auto report =
    std::to_array({"situacao"sv, "resumo"sv, "status"sv, "update"sv, "como estamos"sv,
                   "how are we"sv, "how we looking"sv, "relatorio"sv, "report"sv});
inline constexpr auto where = std::to_array({"onde"sv, "where"sv});
inline constexpr auto losing =
    std::to_array({"perco"sv, "perdendo"sv, "lento"sv, "losing"sv, "slow"sv, "lose"sv});
// "Perdendo" and "losing" are in the losing table too; a word from where, such as "onde", can set
// the sector question apart.
inline constexpr auto delta = std::to_array({"ganhando"sv, "perdendo"sv, "delta"sv, "comparado"sv,
                                             "gaining"sv, "losing"sv, "up or down"sv});
inline constexpr auto pace = std::to_array({"ritmo"sv, "media"sv, "pace"sv, "average"sv});
inline constexpr auto fastest = std::to_array({"mais rapida"sv, "fastest"sv, "volta rapida"sv});
inline constexpr auto race =
    std::to_array({"corrida"sv, "geral"sv, "race"sv, "overall"sv, "da prova"sv});
inline constexpr auto fastest_lap = std::to_array({"fastest lap"sv, "volta mais rapida"sv});
inline constexpr auto best = std::to_array({"melhor"sv, "best"sv, "recorde"sv});
inline constexpr auto last = std::to_array({"ultima"sv, "last"sv, "anterior"sv, "previous"sv});
inline constexpr auto remaining =
    std::to_array({"faltam"sv, "falta"sv, "restam"sv, "left"sv, "remaining"sv, "to go"sv,
                   "quantas voltas"sv, "how many laps"sv, "quanto tempo"sv});
// The one-letter "p" suits comparison by whole word; a search inside words would find it in "pit"
// and "pneu".
inline constexpr auto position =
    std::to_array({"posicao"sv, "colocado"sv, "position"sv, "where am i"sv, "onde estou"sv, "p"sv});
// Leaves out "recorde", which best accepts.
inline constexpr auto plain_best = std::to_array({"melhor"sv, "best"sv});

// The names that the recogniser makes of "Max", in the order they are tried.
inline constexpr auto wake =
    std::to_array({"max"sv, "maxi"sv, "maks"sv, "macs"sv, "max's"sv, "mac"sv, "mex"sv, "marx"sv,
                   "mags"sv, "maques"sv, "maxx"sv});

}  // namespace corvane::max::keywords
