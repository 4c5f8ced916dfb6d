#pragma once
// The settings the product module reads when it is created (private to the
// module's sources).
#include <string>

#include "platform/db/DB.h"
#include "platform/rtl/FlagGuard.h"

#include "business/products/ProdutosDados.h"

namespace quarv {

// The data set is open and in edit or insert.
inline bool EmEdicaoProduto(const db::TDataSet& d) { return d.Active() && db::InEditModes(d.State()); }

// Nothing but the digits 0 to 9 (and not empty).
inline bool SoDigitos(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The PIS/COFINS CSTs under which a product keeps a rate of its own.
inline bool CSTComAliquotaPropria(const std::string& cst) {
    return cst == "02" || cst == "03" || cst == "51" || cst == "52";
}

// Display updates of a data set suspended while it lives.
class TSemControles {
public:
    explicit TSemControles(db::TDataSet& d) : d_(d) { d_.DisableControls(); }
    ~TSemControles() { d_.EnableControls(); }
    TSemControles(const TSemControles&) = delete;
    TSemControles& operator=(const TSemControles&) = delete;

private:
    db::TDataSet& d_;
};

struct TDMProdutos::TConfig {
    int OrigemTributos = 0;
    bool CustoMedioAutomatico = false;
    int TempoMaximoCustoMedio = 5000;
    int TipoMargem = 0;
    bool ManterMargemVista = false, ManterMargemOutros = false, AtualizarOutros = false;
    bool DescontarCreditos = true, ConsultarGTIN = true, HabilitarOutrosPrecos = false;
    int Decimais = 2;
    std::string UF;
    double PIS = 0, COFINS = 0;
    bool GerarCodigoBarras = false, BuscarPrimeiroCodigo = false, CopiarUltimo = false;
    std::string PrefixoEAN = "9";
    double ComissaoMaxima = 0;
    std::string IPI_CST, PIS_CST, COFINS_CST;
    int CSOSN = 0;
    bool GerarReferencia = false;
    int TipoReferencia = 0;              // 0 sequential, 1 EAN-13
    std::string MascaraReferencia;
    bool CSTPorUFTipo = true;
    int CRT = 3;
    bool ManterNumeracaoItens = false;           // "compras.gerar_cst_uf_tipo"
    bool ReduzirFoto = true;
    int TamanhoFoto = 960;
    // The GTIN query's files (read when the client is set up): the
    // request and answer XML ("gtin.arquivos.*", monthly sub-folders) and
    // the SOAP envelopes ("gtin.webservices.salvar"), the folders as stored.
    bool SalvarArquivosGTIN = true, SalvarEnvelopesGTIN = true, PastaMensalGTIN = true;
    std::string PastaArquivosGTIN, PastaEnvelopesGTIN, PastaSchemasGTIN;
};

}  // namespace quarv
