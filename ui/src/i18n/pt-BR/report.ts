export default {
  "report.title": "Relatório de pilotagem",
  "report.view.report": "Relatório de pilotagem",
  "report.view.laps": "Volta a volta",
  "report.view.stints": "Stints",
  "report.declaredSetup": "Acerto declarado da sessão",
  "report.loading": "Analisando…",
  "report.unavailable": "Não foi possível carregar o relatório.",
  "report.noTraces":
    "Não há dados detalhados de volta nesta sessão (as voltas são analisadas a partir desta versão, só em sessões ao vivo).",
  "report.notEnough":
    "São precisas pelo menos duas voltas válidas para comparar e achar melhorias.",
  "report.bestLap": "Melhor volta",
  "report.theoretical": "Volta ideal (seus melhores trechos)",
  "report.average": "Média",
  "report.validLaps": "{n} {n:válida|válidas} de {of}",
  "report.consistency": "Consistência",
  "report.lapN": "volta {n}",
  "report.export": "Exportar relatório",
  "report.exported": "Relatório salvo.",
  "report.findings": "Onde ganhar tempo",
  "report.notes": "Pneus, combustível e carro",
  "report.zones": "Zonas de frenagem, curva a curva",
  "report.zonesHint": "Valor habitual / melhor execução. Distâncias a partir da linha de largada.",
  "report.zoneHead": "Frenagem {zone} · {at} da linha de largada",
  "report.how": "Como:",
  "report.setup": "No acerto (se o regulamento permitir):",
  "report.noFindings":
    "Nenhum trecho perde tempo com frequência em relação ao seu melhor: continue assim e adiante um pouco os pontos de frenagem para achar mais.",
  "report.zoneCol": "Zona de frenagem",
  "report.brakePoint": "Ponto de frenagem",
  "report.peak": "Pico de freio",
  "report.minSpeed": "Vel. mínima",
  "report.fullThrottle": "Acelerador total em",
  "report.spread": "Variação",
  "report.loss": "Perda habitual",
  "report.bestIn": "Melhor na",
  "report.lockupLaps": "travamento em {n}",
  "report.lapLoss": "Tempo perdido por volta em relação aos seus melhores trechos",
  "report.notCompared": "sem comparação",
  "report.invalid": "volta inválida",
  "report.missingNote": "Este jogo não envia: {list}. Essa parte da análise não está disponível.",
  "report.missing.throttle": "acelerador",
  "report.missing.brake": "pedal de freio",
  "report.missing.steering": "direção",
  "report.missing.lockup": "travamento de roda",
  "report.missing.tyreTemperature": "temperaturas dos pneus",
  "report.missing.tyrePressure": "pressões dos pneus",
  "report.missing.tyreWear": "desgaste dos pneus",
  "report.missing.brakeTemperature": "temperaturas dos freios",
  "report.mapAlongside": "Mapa ao lado",
  "report.mapHint": "Toque num ponto do relatório para ver esse trecho no mapa.",
  "report.lapStudied": "Volta estudada",
  "report.compareWith": "Comparar com",
  "report.bestMark": "melhor volta",

  "report.chart": "Velocidade, acelerador e freio ao longo da volta",
  "report.legend.speed": "Velocidade",
  "report.legend.throttle": "Acelerador",
  "report.legend.brake": "Freio",
  "report.legend.zone": "Zona de frenagem",
  "report.brakingZones": "Zonas de frenagem ({n})",
  "report.entry": "Entrada",
  "report.duration": "Duração",
  "report.trail": "Trail braking",
  "report.coast": "Sem pedal",
  "report.gear": "Marcha",
  "report.lockup": "travamento",
  "report.tyres": "Pneus e freios",
  "report.tempAvg": "Temp. média",
  "report.tempMax": "Temp. máx.",
  "report.pressure": "Pressão média",
  "report.wear": "Desgaste",
  "report.brakeTemp": "Freio máx.",
  "report.wheel.fl": "Dianteiro esquerdo",
  "report.wheel.fr": "Dianteiro direito",
  "report.wheel.rl": "Traseiro esquerdo",
  "report.wheel.rr": "Traseiro direito",
  "report.engine": "Motor",
  "report.maxRpm": "RPM máx.",
  "report.limiter": "No limitador (acelerador total)",
  "report.water": "Água máx.",
  "report.oil": "Óleo máx.",
  "report.driving": "Pilotagem",
  "report.fullThrottlePct": "Acelerador total",
  "report.coastingPct": "Sem pedal",
  "report.maxLatG": "G lateral máx.",
  "report.maxBrakeG": "G de frenagem máx.",
  "report.maxSteering": "Esterço máx.",
  "report.aids": "Auxílios e incidentes",
  "report.lockups": "Travamentos",
  "report.wheelspins": "Patinadas",
  "report.offTracks": "Saídas de pista",
  "report.channels": "{n} {n:canal gravado|canais gravados} nesta volta.",

  "report.f.brakeLater":
    "Freie mais tarde — você costuma começar a frear {m} antes da sua melhor passagem",
  "report.how.brakeLater":
    "Escolha uma referência visual fixa (placa, zebra, sombra) e atrase o ponto de frenagem alguns metros a cada volta até chegar ao da melhor passagem ({bestM}).",
  "report.f.brakeEarlier": "Freie mais cedo — você costuma frear {m} depois da sua melhor passagem",
  "report.how.brakeEarlier":
    "Sua melhor passagem freou em {bestM} e ainda saiu mais rápida. Chegando um pouco antes, você solta o freio com suavidade e leva velocidade até o ápice em vez de brigar com o carro.",
  "report.f.carryMoreSpeed":
    "Leve mais velocidade na curva — {kmh} a mais no ponto mais lento da sua melhor passagem",
  "report.how.carryMoreSpeed":
    "Você costuma reduzir até {typicalKmh}; na melhor passagem manteve {bestKmh}. Solte o freio um pouco antes e deixe o carro rolar até o ápice em vez de frear quase até parar.",
  "report.f.harderInitialBrake":
    "Freie mais forte no início — você costuma chegar a {typicalPct} de pedal, a melhor passagem a {bestPct}",
  "report.how.harderInitialBrake":
    "Pise firme logo no ponto de frenagem, com o carro reto e com mais aderência, e alivie ao contornar. Uma primeira pisada suave só alonga a frenagem.",
  "report.f.fasterBrakeBuild":
    "Chegue mais rápido à pressão máxima — {typicalS} até o pico, {bestS} na melhor passagem",
  "report.how.fasterBrakeBuild":
    "Passe do acelerador ao freio num movimento decidido. O carro aceita mais pressão no começo da zona; não vá chegando aos poucos.",
  "report.f.earlierThrottle": "Acelere fundo mais cedo — {m} antes na sua melhor passagem",
  "report.how.earlierThrottle":
    "Assim que o carro apontar para a saída, abra o volante e comece a acelerar. Dose o pedal aos poucos; não espere o carro ficar totalmente reto.",
  "report.f.lessCoasting":
    "Menos tempo sem pedal — {s} a mais sem freio nem acelerador que na melhor passagem",
  "report.how.lessCoasting":
    "Entre soltar o freio e pegar o acelerador o carro só perde velocidade. Emende os pedais: enquanto o freio sai, o acelerador começa a entrar.",
  "report.f.sectionLoss": "Este trecho costuma ser mais lento que na volta {bestLap}",
  "report.how.sectionLoss":
    "Nenhum comando se destaca aqui. Veja a volta {bestLap} neste trecho no mapa e copie o traçado, o ponto de frenagem e a saída.",
  "report.f.inconsistentBrakePoint": "Seu ponto de frenagem muda {m} de uma volta para outra",
  "report.how.inconsistentBrakePoint":
    "Escolha uma referência fixa e freie nela em todas as voltas. Primeiro um ponto constante; atrasá-lo vem depois.",
  "report.f.lockups": "As rodas travam aqui em {laps} de {of} {of:volta|voltas}",
  "report.how.lockups":
    "Alivie um pouco o pedal ao contornar: o pneu não consegue frear e virar no limite ao mesmo tempo. Freie forte em linha reta e solte a pressão aos poucos.",
  "report.setup.lockups":
    "leve o balanço de freio um passo para longe das rodas que travam ou reduza um pouco a pressão de freio.",
  "report.f.theoreticalBest":
    "Seus melhores trechos somam {theoreticalMs}, {gain} mais rápido que sua melhor volta",
  "report.how.theoreticalBest":
    "O ritmo já existe, em pedaços. Junte-o uma curva de cada vez em vez de tentar achar tudo numa volta só.",
  "report.f.consistency": "Seus tempos variam cerca de {s} de uma volta para outra",
  "report.how.consistency":
    "Faça algumas voltas a nove décimos, acertando as mesmas referências todas as vezes. Voltas constantes são a base para forçar depois.",
  "report.f.trackLimits": "Saídas de pista: {count}, em {laps} {laps:volta|voltas}",
  "report.how.trackLimits":
    "Mantenha o carro dentro das linhas nas saídas. Abrir demais raramente ganha tempo, e o jogo pode anular a volta.",
  "report.f.coasting": "Você passa {pct} da volta sem freio nem acelerador",
  "report.how.coasting":
    "Ache os lugares onde você espera entre o freio e o acelerador e feche essas pausas uma por uma.",
  "report.f.limiter": "O motor fica no limitador em {pct} do tempo de acelerador total",
  "report.how.limiter": "Troque de marcha um pouco antes, antes que o limitador corte a potência.",
  "report.setup.limiter":
    "alongue as marchas mais altas ou a relação final para o limitador chegar mais tarde nas retas.",
  "report.f.wheelspin": "As rodas de tração patinam cerca de {perLap} {perLap:vez|vezes} por volta",
  "report.how.wheelspin":
    "Acelere com mais delicadeza na saída das curvas lentas e desvire o volante antes de pisar fundo.",
  "report.setup.wheelspin":
    "um passo a mais de controle de tração ou uma barra estabilizadora mais macia no eixo de tração para tracionar na saída.",
  "report.f.tyreFrontHotter":
    "Pneus dianteiros {diff} mais quentes que os traseiros (média {front} contra {rear})",
  "report.how.tyreFrontHotter":
    "Os dianteiros trabalham mais, em geral porque o carro sai de frente. Freie um pouco antes e contorne com mais suavidade para não arrastá-los.",
  "report.setup.tyreFrontHotter":
    "uma barra estabilizadora dianteira mais macia ou um pouco mais de asa dianteira aliviam os dianteiros.",
  "report.f.tyreRearHotter":
    "Pneus traseiros {diff} mais quentes que os dianteiros (média {rear} contra {front})",
  "report.how.tyreRearHotter":
    "Os traseiros escorregam ou patinam mais que os dianteiros. Seja mais suave no acelerador na saída das curvas.",
  "report.setup.tyreRearHotter":
    "uma barra estabilizadora traseira mais macia ou um pouco mais de asa traseira acalmam os traseiros.",
  "report.f.tyreLeftHotter":
    "Pneus da esquerda {diff} mais quentes que os da direita (média {left} contra {right})",
  "report.how.tyreLeftHotter":
    "Isso costuma vir da pista: ela tem mais curvas, ou curvas mais rápidas, para um lado. Só mude algo se um pneu gastar bem mais rápido que os outros.",
  "report.f.tyreRightHotter":
    "Pneus da direita {diff} mais quentes que os da esquerda (média {right} contra {left})",
  "report.how.tyreRightHotter":
    "Isso costuma vir da pista: ela tem mais curvas, ou curvas mais rápidas, para um lado. Só mude algo se um pneu gastar bem mais rápido que os outros.",
  "report.f.tyreTemps":
    "Temperatura média dos pneus: dianteiro esquerdo {fl}, dianteiro direito {fr}, traseiro esquerdo {rl}, traseiro direito {rr}",
  "report.f.tyreWear":
    "Desgaste dos pneus por volta: dianteiro esquerdo {fl}, dianteiro direito {fr}, traseiro esquerdo {rl}, traseiro direito {rr}",
  "report.f.fuelPerLap": "Combustível por volta: {perLap}",

  "coaching.guided": "Treino guiado",
  "coaching.detailed": "Análise detalhada",
  "coaching.intro":
    "Comece com um ajuste de cada vez. São diferenças observadas em relação às suas melhores passagens nesta sessão; elas sugerem o que tentar, sem garantir uma volta mais rápida.",
  "coaching.noOpportunities":
    "Nenhuma oportunidade clara por trecho foi encontrada. Veja a análise detalhada ou grave mais voltas válidas.",
  "coaching.observedLoss": "Diferença observada: ≈ {seconds} s",
  "coaching.reference": "Referência: sua melhor passagem, volta {lap}",
  "coaching.evidenceOrder": "Execução habitual / melhor passagem nesta sessão.",
  "coaching.interpretation": "Explicação possível:",
  "coaching.adjustment": "Ajuste sugerido:",
  "coaching.exercise": "Próximo treino:",
  "coaching.viewSection": "Ver trecho",
  "coaching.seeOnMap": "Ver no mapa",
  "coaching.save": "Salvar exercício",
  "coaching.saving": "Salvando…",
  "coaching.saved": "Exercício salvo",
  "coaching.limit":
    "Você chegou a 200 exercícios. Apague um exercício antigo antes de salvar outro.",
  "coaching.saveFailed": "Não foi possível salvar. Suas alterações continuam aqui; tente de novo.",
  "coaching.interpret.brakeLater":
    "Você começa a frear antes do necessário e fica mais tempo no freio que na sua melhor passagem.",
  "coaching.interpret.brakeEarlier":
    "Frear depois da melhor passagem faz você chegar rápido demais à tomada da curva, e o tempo vai embora na saída.",
  "coaching.interpret.carryMoreSpeed":
    "Você reduz mais do que a curva pede; sua melhor passagem mostra que o carro aguenta mais velocidade no ápice.",
  "coaching.interpret.harderInitialBrake":
    "A primeira pisada no freio é mais suave que na melhor passagem, então o carro desacelera mais tarde na zona.",
  "coaching.interpret.fasterBrakeBuild":
    "Você demora mais a chegar à pressão máxima de freio, e esses primeiros décimos são lentos.",
  "coaching.interpret.earlierThrottle":
    "Você chega ao acelerador total mais tarde que na melhor passagem, e toda a reta seguinte paga por isso.",
  "coaching.interpret.lessCoasting":
    "Há uma pausa entre o freio e o acelerador em que o carro anda sem nenhum pedal.",
  "coaching.interpret.sectionLoss":
    "O tempo se perde no trecho inteiro, não num ponto só: traçado, ritmo e saída juntos.",
  "coaching.interpret.inconsistentBrakePoint":
    "Seu ponto de frenagem não é o mesmo a cada volta, então a curva nunca é feita igual duas vezes.",
  "coaching.interpret.lockups":
    "As rodas travam na frenagem em muitas voltas: pressão demais para a aderência, muitas vezes já contornando.",
  "coaching.exercise.brakeLater":
    "Cinco voltas: escolha uma referência e freie dois ou três metros mais tarde a cada volta, parando assim que a saída piorar.",
  "coaching.exercise.brakeEarlier":
    "Cinco voltas: freie um carro antes e concentre-se numa volta limpa e cedo ao acelerador.",
  "coaching.exercise.carryMoreSpeed":
    "Cinco voltas: solte o freio um pouco antes e deixe o carro rolar até o ápice, de olho na velocidade mínima.",
  "coaching.exercise.harderInitialBrake":
    "Cinco voltas: uma pisada firme e completa logo no ponto de frenagem, aliviando ao contornar.",
  "coaching.exercise.fasterBrakeBuild":
    "Cinco voltas: passe do acelerador ao freio total num movimento rápido e decidido.",
  "coaching.exercise.earlierThrottle":
    "Cinco voltas: comece a acelerar assim que o carro apontar para a saída.",
  "coaching.exercise.lessCoasting":
    "Cinco voltas: emende os pedais, entrando com o acelerador enquanto o freio sai.",
  "coaching.exercise.sectionLoss":
    "Veja sua melhor passagem neste trecho no mapa e faça cinco voltas copiando o traçado e as referências.",
  "coaching.exercise.inconsistentBrakePoint":
    "Dez voltas a nove décimos, freando exatamente na mesma referência todas as vezes.",
  "coaching.exercise.lockups":
    "Cinco voltas: freie forte em linha reta e solte o pedal aos poucos ao contornar.",
};
