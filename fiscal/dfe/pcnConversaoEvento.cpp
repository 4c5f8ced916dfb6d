/*
 * Turns event types into codes and short names by indexing one constant table with the enumeration
 * value, and reads codes back through converters held in a process-wide registry. Writing takes no
 * lock because the table never changes. Reading folds the document name to upper case, finds the
 * matching converter under a mutex and hands the code to it, so a document's converter must be
 * registered before its first lookup.
 */
#include "fiscal/dfe/pcnConversaoEvento.h"

#include <iterator>
#include <mutex>
#include <vector>


namespace quarv {

namespace {

// The position in the array is the key, since no entry stores its enumeration value. Codes repeat:
// teEncerramento and teCancSubst both give "110112", so a code alone cannot identify an entry.
struct TTipoEvento {
    std::string_view Codigo;
    std::string_view Nome;
};

// In the order of the enumeration.
constexpr TTipoEvento tiposEvento[] = {
    {"-99999", "NaoMapeado"},
    {"110110", "CCe"},
    {"110111", "Cancelamento"},
    {"210200", "ManifDestConfirmacao"},
    {"210210", "ManifDestCiencia"},
    {"210220", "ManifDestDesconhecimento"},
    {"210240", "ManifDestOperNaoRealizada"},
    {"110112", "Encerramento"},
    {"110113", "EPEC"},
    {"110114", "InclusaoCondutor"},
    {"110160", "MultiModal"},
    {"310620", "RegistroPassagem"},
    {"510620", "RegistroPassagemBRId"},
    {"110140", "EPECNFe"},
    {"610600", "RegistroCTe"},
    {"610501", "RegistroPassagemNFeCancelado"},
    {"610550", "RegistroPassagemNFeRFID"},
    {"610601", "CTeCancelado"},
    {"610611", "MDFeCancelado"},
    {"990900", "VistoriaSuframa"},
    {"111500", "PedProrrog1"},
    {"111501", "PedProrrog2"},
    {"111502", "CanPedProrrog1"},
    {"111503", "CanPedProrrog2"},
    {"411500", "EventoFiscoPP1"},
    {"411501", "EventoFiscoPP2"},
    {"411502", "EventoFiscoCPP1"},
    {"411503", "EventoFiscoCPP2"},
    {"610500", "RegistroPassagemNFe"},
    {"990910", "ConfInternalizacao"},
    {"000000", "CTeAutorizado"},
    {"610610", "MDFeAutorizado"},
    {"610110", "PrestDesacordo"},
    {"110170", "GTV"},
    {"310610", "MDFeAutorizado2"},
    {"110115", "NaoEmbarque"},
    {"310611", "MDFeCancelado2"},
    {"610614", "MDFeAutorizadoComCTe"},
    {"610510", "RegPasNfeProMDFe"},
    {"610514", "RegPasNfeProMDFeCte"},
    {"610554", "RegPasAutMDFeComCte"},
    {"610615", "CancelamentoMDFeAutComCTe"},
    {"790700", "AverbacaoExportacao"},
    {"240130", "AutCteComplementar"},
    {"240131", "CancCteComplementar"},
    {"240140", "CTeSubstituicao"},
    {"240150", "CTeAnulacao"},
    {"240160", "LiberacaoEPEC"},
    {"240170", "LiberacaoPrazoCanc"},
    {"440130", "AutorizadoRedespacho"},
    {"440140", "AutorizadoRedespIntermed"},
    {"440150", "AutorizadoSubcontratacao"},
    {"440160", "AutorizadoServMultimodal"},
    {"110112", "CancelamentoPorSubstituicao"},
    {"110116", "AlteracaoPoltrona"},
    {"110180", ""},
    {"110181", ""},
    {"110115", ""},
    {"240140", ""},
    {"240150", ""},
    {"240170", ""},
    {"110116", ""},
    {"110117", "ExcessoBagagem"},
    {"310112", "EncerramentoFisco"},
    {"110130", "ComprEntregaNFe"},
    {"110131", "CancComprEntregaNFe"},
    {"110150", "AtorInteressadoNFe"},
    {"610130", "ComprEntregaCTe"},
    {"610131", "CancComprEntregaCTe"},
    {"110117", ""},
    {"110118", ""},
    {"610111", "CancPrestDesacordo"},
    {"110190", "InsucessoEntregaCTe"},
    {"110191", "CancInsucessoEntregaCTe"},
    {"110192", ""},
    {"110193", ""},
    {"110750", "ConcFinanceira"},
    {"110751", "CancConcFinanceira"},
    {"510630", "RegistroPassagemMDFe"},
};
// Catches a missing or extra entry, but not two entries swapped: a new value needs its entry at
// the same position in both lists.
static_assert(std::size(tiposEvento) == teRegistroPassagemMDFe + 1);

struct TRegistro {
    std::mutex Trava;
    std::vector<TStrToTpEventoDFe> Conversores;
};

// The local static is built on the first call, so registrations made during static initialization
// of other units find a constructed registry whatever the link order.
TRegistro& Registro() {
    static TRegistro r;
    return r;
}

// Folds ASCII letters alone, independent of the locale; other bytes pass unchanged.
std::string Maiusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

}  // namespace

std::string TipoEventoParaStr(TpcnTpEvento v) {
    // A value cast from outside the enumeration, such as 200, gives "" instead of reading past the
    // table.
    return v < std::size(tiposEvento) ? std::string(tiposEvento[v].Codigo) : std::string();
}

std::string TipoEventoParaNome(TpcnTpEvento v) {
    return v < std::size(tiposEvento) ? std::string(tiposEvento[v].Nome) : std::string();
}

void RegistrarConversorEventoDFe(TStrToTpEvento conversor, std::string_view nomeDFe) {
    const std::string nome = Maiusculas(nomeDFe);
    TRegistro& r = Registro();
    // Held across both the search and the insertion, so two threads cannot add the same name
    // twice.
    std::lock_guard trava(r.Trava);
    for (const auto& c : r.Conversores)
        if (c.NomeDFe == nome) return;   // the first registration stays
    r.Conversores.push_back({conversor, nome});
}

TpcnTpEvento StrParaTipoEventoDFe(bool& ok, std::string_view codigo, std::string_view nomeDFe) {
    const std::string nome = Maiusculas(nomeDFe);
    // Stays null when no name matches; "nfe" and "NFe" both search for "NFE".
    TStrToTpEvento conversor = nullptr;
    {
        TRegistro& r = Registro();
        std::lock_guard trava(r.Trava);
        for (const auto& c : r.Conversores)
            if (c.NomeDFe == nome) conversor = c.StrToTpEventoMethod;
    }
    // Runs after the lock is released, so a converter may itself use the registry without
    // deadlocking. Callers should set ok beforehand, as the fallback does not write it.
    return conversor ? conversor(ok, codigo) : teNaoMapeado;
}

}  // namespace quarv
