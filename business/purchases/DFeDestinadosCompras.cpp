// The purchase entry and the received fiscal documents: an entry launched
// from a received NF-e, opened again from it, and the typed key that fetches
// the document from the national environment.
#include <memory>
#include <string>

#include "business/purchases/DFeDestinados.h"
#include "business/purchases/DadosCompras.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

namespace quarv {

namespace {

// The received document of a key: whether there is a row, its full XML and
// the entry made from it.
struct TDFeDaChave {
    bool Existe = false;
    std::string XML;
    int Entrada = 0;
};

TDFeDaChave LerDFeDaChave(db::TIBDatabase* bd, const std::string& Chave) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select DD.XML_DFE, (select first 1 CP.NUMPEDIDO from COMPRAS CP where CP.CHAVE_DFE = "
                        "DD.CHAVE_DFE) from DFE_DESTINADOS DD where DD.EMPRESA_ID = 1 and DD.CHAVE_DFE = :CHAVE_DFE");
        q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
        q.ExecQuery();
        TDFeDaChave r;
        if (q.Eof()) return r;
        r.Existe = true;
        r.XML = q.Fields(0)->IsNull() ? std::string() : q.Fields(0)->AsString();
        r.Entrada = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsInteger();
        return r;
    });
}

struct LiberarProgressoDFe {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

}  // namespace

TDFeDestinados& TDMCompras::DFeDestinados() {
    if (!FDFeDestinados) FDFeDestinados = std::make_unique<TDFeDestinados>(FBancoDados);
    return *FDFeDestinados;
}

void TDMCompras::LancarEntradaDFe(const std::string& Chave, bool NovaEntrada) {
    if (NovaEntrada && EmEdicao()) return;
    const TDFeDaChave d = LerDFeDaChave(FBancoDados, Chave);
    if (rtl::Trim(d.XML).empty()) throw rtl::Exception("XML da NF-e não localizado");
    if (NovaEntrada) Novo();
    ImportarTextoNFe(d.XML, Chave + "-nfe.xml", true);
}

void TDMCompras::AbrirEntradaDoDFe(const std::string& Chave) {
    if (EmEdicao()) throw rtl::Exception("Dados em edição");
    const TDFeDaChave d = LerDFeDaChave(FBancoDados, Chave);
    if (!d.Existe) throw rtl::Exception("Documento fiscal não localizado");
    if (d.Entrada == 0) {
        LancarEntradaDFe(Chave, true);
        return;
    }
    if (!Localizar("NUMPEDIDO", std::to_string(d.Entrada)))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Pedido Nº", std::to_string(d.Entrada)}));
}

void TDMCompras::ImportarNFePorChave(const std::string& Chave) {
    const std::string chave = rtl::SomenteNumeros(Chave);
    if (chave.size() != 44 || !ValidarChaveAcesso(chave)) throw rtl::Exception(rtl::Format("Chave '%s' inválida", {Chave}));
    TDFeDestinados& dfe = DFeDestinados();
    std::unique_ptr<TFProgresso, LiberarProgressoDFe> progresso(
        TFProgresso::Inicializar(rtl::Format("Consulta de NF-e destinada: %s", {chave}), 4, false));
    auto passo = [&](const char* texto) {
        progresso->SetStatus(texto);
        progresso->IncProgresso();
    };
    passo("Localizando chave");
    TDFeDaChave d = LerDFeDaChave(FBancoDados, chave);
    if (!d.Existe) {
        passo("Consultando ambiente nacional");
        dfe.DistribuicaoDFePorChave(chave, true);
        d = LerDFeDaChave(FBancoDados, chave);
    }
    // Only the summary: the "Ciência" the authority asks for before it hands
    // the full document, then the document asked for again.
    if (d.Existe && rtl::Trim(d.XML).empty()) {
        passo("Enviando manifestação \"Ciência da operação\"");
        const int cStat = dfe.ManifestarDFe(chave, TManifestacaoDFe::Ciencia, "", false, false);
        if (cStat == 596) {
            if (!LerConfiguracaoBool("manifestacao_destinatario.confirmacao_automatica", true, true, FBancoDados))
                throw rtl::Exception("Não foi possível enviar a manifestação \"Ciência da operação\": Prazo expirado. "
                                     "Faça a manifestação definitiva e tente novamente.");
            progresso->SetStatus("Enviando manifestação \"Confirmação da operação\"");
            dfe.ManifestarDFe(chave, TManifestacaoDFe::Confirmacao, "", false, false);
        }
        passo("Aguardando para nova consulta");
        TDFeDestinados::Aguardar(
            LerConfiguracaoInt("manifestacao_destinatario.tempo_espera_apos_manifestacao", 1000, true, FBancoDados));
        progresso->SetStatus("Consultando ambiente nacional");
        dfe.DistribuicaoDFePorChave(chave, true);
        d = LerDFeDaChave(FBancoDados, chave);
    }
    if (rtl::Trim(d.XML).empty()) {
        progresso->Hide();
        throw rtl::Exception("Ocorreu um erro ao fazer download da NFe");
    }
    progresso->SetStatus("Lançando entrada");
    // The import shows a progress window of its own.
    progresso.reset();
    LancarEntradaDFe(chave, false);
}

}  // namespace quarv
