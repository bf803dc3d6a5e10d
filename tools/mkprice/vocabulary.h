/*
 * Fixed pools of Italian text are held as arrays of string literals, grouped by role: part and
 * chapter headings, fragments that read in sequence as one item description, whole-sentence
 * remarks and chapter notes, measuring units, and names of workers and machines. Each array is
 * inline constexpr, so every translation unit including this header shares one definition and can
 * take its element count at compile time. No entry contains the word "lunghissima", which
 * synthetic.h promises appears only in the long middle description, so new entries must keep it
 * out.
 */
#pragma once

// Words and phrases of Italian building-works price lists, from which the
// synthetic price lists build their chapter titles and item texts.

namespace Vocabulary {

// Five top-level part names, one per broad kind of work.
inline constexpr const char *PartTitles[] = {
    "Opere edili", "Impianti tecnologici", "Opere stradali", "Sistemazioni a verde", "Sicurezza",
};

// Twenty-eight chapter headings, all in capitals unlike the sub-chapter titles; a list with more
// than 28 level-1 chapters cannot give each a distinct title from this array alone.
inline constexpr const char *Level1Titles[] = {
    "INDAGINI GEOGNOSTICHE E PROVE",
    "SCAVI E RINTERRI",
    "DEMOLIZIONI E RIMOZIONI",
    "NOLI E TRASPORTI",
    "PALI, MICROPALI E TIRANTI",
    "CONGLOMERATI, ACCIAI E CASSEFORME",
    "SOLAI, SOTTOFONDI E VESPAI",
    "COPERTURE E LATTONERIE",
    "MURATURE E TRAMEZZI",
    "IMPERMEABILIZZAZIONI",
    "ISOLAMENTI TERMICI E ACUSTICI",
    "INTONACI",
    "CONTROSOFFITTI",
    "PAVIMENTI E RIVESTIMENTI",
    "OPERE IN PIETRA DA TAGLIO",
    "INFISSI IN LEGNO, PVC E ALLUMINIO",
    "OPERE IN FERRO",
    "OPERE DA PITTORE",
    "IMPIANTI IDRICO-SANITARI",
    "IMPIANTI ELETTRICI",
    "IMPIANTI DI RISCALDAMENTO",
    "FOGNATURE E DRENAGGI",
    "PAVIMENTAZIONI STRADALI",
    "SEGNALETICA STRADALE",
    "SISTEMAZIONE DI AREE A VERDE",
    "CONSOLIDAMENTI STRUTTURALI",
    "RESTAURO DI SUPERFICI DECORATE",
    "APPRESTAMENTI DI CANTIERE",
};

// Sixteen mixed-case headings naming phases of work rather than materials, so any of them reads
// sensibly under any level-1 title.
inline constexpr const char *SubTitles[] = {
    "Lavorazioni preliminari", "Forniture di materiali", "Posa in opera", "Opere di finitura",
    "Manutenzioni e ripristini", "Sovrapprezzi e compensi", "Pezzi speciali e accessori", "Opere provvisionali",
    "Trattamenti protettivi", "Smontaggi e recuperi", "Opere compiute", "Interventi su edifici esistenti",
    "Lavori in economia", "Elementi prefabbricati", "Opere di completamento", "Prove e controlli",
};

// All sixteen openings end in "di", so an Objects entry can follow directly: "Demolizione di" plus
// "muratura in mattoni pieni" gives "Demolizione di muratura in mattoni pieni".
inline constexpr const char *Openings[] = {
    "Fornitura e posa in opera di", "Demolizione di", "Rimozione di", "Realizzazione di", "Esecuzione di",
    "Posa in opera di", "Fornitura a piè d'opera di", "Rifacimento di", "Trattamento protettivo di",
    "Consolidamento di", "Tinteggiatura di", "Noleggio di", "Smontaggio e rimontaggio di",
    "Ripristino di", "Pulitura di", "Sostituzione di",
};

// Forty article-less noun phrases naming the element worked on; some carry accented letters such
// as in "densità", which take two bytes in UTF-8, so a text's byte length can exceed its character
// count.
inline constexpr const char *Objects[] = {
    "muratura in mattoni pieni",
    "tubazione in polietilene ad alta densità PE100",
    "pavimento in gres porcellanato",
    "massetto in calcestruzzo alleggerito",
    "intonaco civile a base di calce idraulica naturale",
    "controsoffitto in lastre di cartongesso",
    "infisso in alluminio a taglio termico",
    "manto di copertura in tegole di laterizio",
    "guaina bituminosa armata con velo di vetro",
    "pannello isolante in lana di roccia",
    "conglomerato bituminoso per strato di usura",
    "cordolo in calcestruzzo armato",
    "recinzione in rete metallica plastificata",
    "pozzetto prefabbricato in calcestruzzo vibrato",
    "canaletta di scolo in acciaio zincato",
    "ringhiera in ferro a disegno semplice",
    "rivestimento in pietra naturale",
    "solaio in latero-cemento",
    "parete divisoria in blocchi di calcestruzzo cellulare",
    "cavo elettrico unipolare FG16R16",
    "quadro elettrico di distribuzione",
    "corpo illuminante a LED",
    "tappeto erboso in rotoli",
    "ponteggio metallico a tubi e giunti",
    "membrana impermeabilizzante liquida",
    "pittura murale traspirante ai silicati",
    "davanzale in marmo bianco di Carrara",
    "soglia in travertino romano",
    "serramento in legno lamellare di pino",
    "lastra di vetrocamera basso emissivo",
    "trave in legno di castagno",
    "cappotto termico in polistirene espanso sinterizzato",
    "scossalina in lamiera di rame",
    "grondaia in lamiera preverniciata",
    "cordonata in granito grigio",
    "griglia in ghisa sferoidale",
    "chiusino in ghisa classe D400",
    "scala in acciaio zincato a caldo",
    "parapetto provvisorio di protezione",
    "vespaio aerato con casseri in polipropilene",
};

// Twelve qualifiers on how or where the work is done, starting lower-case so they continue a
// sentence rather than open one.
inline constexpr const char *Manners[] = {
    "eseguito con mezzi meccanici", "eseguita a mano", "posto in opera con malta cementizia",
    "fissato con tasselli ad espansione", "su superfici orizzontali o inclinate", "in ambienti interni ed esterni",
    "a qualsiasi altezza o profondità", "di qualsiasi forma e dimensione", "secondo le indicazioni della D.L.",
    "in presenza di acqua di falda", "su edifici soggetti a vincolo", "in tratti anche discontinui",
};

// Twelve lower-case clauses, each beginning with a form of "compreso", naming costs the price
// covers.
inline constexpr const char *Included[] = {
    "compreso il trasporto a discarica dei materiali di risulta",
    "compresi gli sfridi e i tagli",
    "compreso il carico e lo scarico",
    "compresi i pezzi speciali e le opere provvisionali",
    "compresa la pulizia finale",
    "compreso ogni onere per dare il lavoro finito a regola d'arte",
    "compresi i ponteggi fino a 3,50 m di altezza",
    "compresa la sigillatura dei giunti",
    "compreso il primo strato di fondo",
    "compresa la movimentazione in cantiere",
    "compreso l'onere per la protezione delle superfici adiacenti",
    "compresi i collaudi e le certificazioni",
};

// Seven counterpart clauses, each beginning with a form of "escluso", naming costs the price
// leaves out.
inline constexpr const char *Excluded[] = {
    "escluso il ponteggio",
    "esclusi gli oneri di smaltimento",
    "escluse le opere murarie",
    "escluso il massetto di sottofondo",
    "escluso il trasporto oltre i 10 km",
    "esclusa la fornitura del materiale",
    "escluse le assistenze degli impianti",
};

// Eight "per ogni" phrases naming the quantity a price is counted against.
inline constexpr const char *PerEach[] = {
    "per ogni metro quadrato di superficie effettiva",
    "per ogni metro lineare",
    "per ogni metro cubo di scavo",
    "per ogni centimetro di spessore in più",
    "per ogni chilogrammo di ferro lavorato",
    "per ogni giorno di noleggio",
    "per ogni elemento posto in opera",
    "per ogni ora di effettivo impiego",
};

// Twelve noun phrases, each with its article, naming single operations within a job.
inline constexpr const char *Tasks[] = {
    "il tracciamento", "la preparazione del piano di posa", "la fornitura dei materiali di consumo",
    "il montaggio e lo smontaggio", "la pulizia delle superfici", "le assistenze murarie",
    "la raccolta dei materiali di risulta", "le prove di tenuta", "la stuccatura dei giunti",
    "l'allontanamento dei detriti", "la formazione delle pendenze", "i tagli a misura",
};

// Seven complete sentences, capitalised and ending in a full stop, so each can be appended to a
// description as it stands.
inline constexpr const char *Remarks[] = {
    "È inoltre compreso quanto altro occorre per dare il lavoro finito.",
    "La misurazione è effettuata secondo le norme UNI vigenti.",
    "Le caratteristiche tecniche devono essere approvate dalla Direzione Lavori prima della posa.",
    "Il prezzo si applica anche a piccole quantità.",
    "I materiali devono essere marcati CE e accompagnati dalla dichiarazione di prestazione.",
    "La lavorazione deve essere eseguita nel rispetto delle norme di sicurezza vigenti.",
    "Le superfici sono misurate al netto dei vuoti superiori a 1,00 mq.",
};

// Ten whole-sentence notes that speak of the present chapter or of the entries that follow,
// suiting a chapter header rather than a single item.
inline constexpr const char *Notes[] = {
    "I prezzi del presente capitolo comprendono le spese generali e l'utile d'impresa.",
    "Per lavori eseguiti in presenza di traffico si applica una maggiorazione del 10%.",
    "Le quantità sono misurate in opera, al netto dei vuoti superiori a 1,00 mq.",
    "Sono esclusi gli oneri per la sicurezza, valutati a parte secondo la relativa sezione.",
    "Per piccole quantità i prezzi possono essere aumentati fino al 20%.",
    "I materiali devono essere conformi alle norme vigenti e accettati dalla Direzione Lavori.",
    "Il trasporto a discarica è compensato con le voci del capitolo dei trasporti.",
    "La manodopera è valutata secondo le tabelle provinciali in vigore alla data del presente elenco.",
    "Le voci che seguono si riferiscono a lavorazioni eseguite in edifici esistenti.",
    "Per le lavorazioni notturne o festive si applicano le maggiorazioni contrattuali.",
};

// Repeats weight a pick by index: of the 15 slots "mq" and "cad" hold 3 each and "m" and "mc" 2
// each, so a uniform index gives "mq" a 3 in 15 (1 in 5) chance against 1 in 15 for "kg".
inline constexpr const char *Units[] = {
    "mq", "mq", "mq", "m", "m", "mc", "mc", "kg", "cad", "cad", "cad", "ora", "a corpo", "t", "dmc",
};

// Four trades of workman, fitting the labour rows of a cost analysis.
inline constexpr const char *Labour[] = {
    "Operaio specializzato", "Operaio qualificato", "Operaio comune", "Capo squadra",
};

// Six machines, fitting the plant rows of a cost analysis.
inline constexpr const char *Equipment[] = {
    "Autocarro ribaltabile", "Escavatore idraulico cingolato", "Betoniera a bicchiere", "Gru a torre",
    "Piattaforma aerea", "Martello demolitore",
};

} // namespace Vocabulary
