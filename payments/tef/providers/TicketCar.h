#pragma once
// The TicketCar fleet-card client: a program that takes a request file of
// numbered fields, answers with a status file and a reply file in the same
// field format. Only the administrative operation (a receipt printed at
// once) and the card sale do real work.
#include <functional>

#include "payments/tef/providers/Banese.h"

namespace quarv::tef {

class TREZoTEFDRespTicketCar : public TREZoTEFDRespEscapada {};

using TREZoTEFDTicketCarObtemDadosVenda =
    std::function<void(int& NumGNF, int& NumCOO, int& NumCNF, int& CodProduto, int& IndProdServ, int& IndISS,
                       int& PosTotalizador, std::string& CodTCS, std::string& DescricaoProduto, double& QuantProduto,
                       double& VlrDesconto, double& VlrUnitario)>;
using TREZoTEFDTicketCarObtemListaProdutos = std::function<void(std::vector<std::string>& ListaProdutos)>;

class TREZoTEFDTicketCar : public TREZoTEFDClasseCliente {
public:
    explicit TREZoTEFDTicketCar(TREZoTEFD& AOwner);
    int NumLoja = 0;
    int NumCaixa = 0;
    // The administrative operation sends the host's product list instead.
    bool AtualizaPrecos = false;
    TREZoTEFDTicketCarObtemDadosVenda OnObtemDadosVenda;
    TREZoTEFDTicketCarObtemListaProdutos OnObtemListaProdutos;

    void AtivarGP() override;
    bool ADM() override;
    bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             int Moeda = 0) override;
    void CNF(std::string, std::string, std::string, std::string) override {}

    // The request lines of an operation.
    std::vector<std::string> LinhasRequisicao(const std::string& Tipo, double Valor);

private:
    bool RealizarTransacao(const std::string& Nome, double Valor);
    void GravarRequisicao(const std::string& Tipo, double Valor);
    bool AguardarRetorno();
    TREZoTEFArquivo conteudoResp_, conteudoRet_;
};

}  // namespace quarv::tef
