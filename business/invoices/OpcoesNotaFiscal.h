#pragma once
// What a caller hands to the fiscal-note generation: the additional data of
// the note (which labels go into its complementary information, the texts,
// the referenced processes and documents, the chosen text codes) and the
// generation options. The generation only reads them.
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

// A referenced process: Origem 0 "Sefaz", 1 "Justiça Federal", 2 "Justiça
// Estadual", 3 "Secex/SRF", 4 "Outros".
struct TProcesso {
    std::string Numero;
    int Origem = 0;
    bool Fixa = false;
};

// A referenced fiscal document: Emissao 0 own, 1 third party; TipoOperacao
// 0 entry, 1 exit.
struct TDocFiscal {
    int Subserie = 0;
    int Codigo = 0;
    std::string Serie;
    std::string Modelo;
    std::string Numero;
    rtl::TDateTime DataEmissao = 0;
    int Emissao = 0;
    int TipoOperacao = 1;
    bool Fixa = false;
};

// A tax-collection document: Modelo 0 state collection document, 1 GNRE.
struct TDocArrecadacao {
    rtl::Currency Valor;
    std::string UF;
    rtl::TDateTime DataVencimento = 0;
    int Modelo = 0;
    rtl::TDateTime DataPagamento = 0;
    std::string Numero;
    std::string Autenticacao;
    bool Fixa = false;
};

// A referenced fiscal coupon.
struct TCupomFiscal {
    std::string CodigoModelo;
    std::string SerieECF;
    int CaixaECF = 0;
    int Numero = 0;
    rtl::TDateTime DataEmissao = 0;
};

struct TDadosAdicionais {
    bool NumeroPedido = false;
    bool NumeroControle = false;
    bool NomeFantasiaDestinatario = false;
    bool NomeVendedor = false;
    bool NomeFaturador = false;
    bool TotalizarTributacoes = false;
    bool SuframaDestinatario = false;
    bool SuframaEmitente = false;
    std::string Observacoes;   // of interest to the taxpayer
    std::string InfAdFisco;    // of interest to the tax authority
    std::vector<TProcesso> Processos;
    std::vector<TDocArrecadacao> DocsArrecadacao;
    std::vector<TDocFiscal> DocsFiscais;
    std::vector<TCupomFiscal> CuponsFiscais;
    std::vector<int> InfComplementares;   // TEXTOS of TIPO 0
    std::vector<int> ObsFiscais;          // TEXTOS of TIPO 1
};

struct TOpcoesNotaFiscal {
    bool IncluirServicos = false;
    bool AgregarServicoEspecifico = false;
    bool AtualizarParcelas = false;
    std::string CidadeEmbarque;
    std::string UFEmbarque;
};

}  // namespace quarv
