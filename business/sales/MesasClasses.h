#pragma once
// One restaurant table as the dining room sees it: its state, the open
// order's figures and the tip of the service.
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

inline constexpr int SituacaoMesaLivre = 0;
inline constexpr int SituacaoMesaOcupada = 1;
inline constexpr int SituacaoMesaIndisponivel = 2;

class TMesa {
public:
    explicit TMesa(int Numero) : FNumero(Numero) {}

    int Numero() const { return FNumero; }
    int Situacao = SituacaoMesaLivre;   // 0 free, 1 occupied, 2 unavailable
    int PedidoID = 0;                   // VENDAS.NUMERO of the open order; 0 none
    int Funcionario = 0;                // the attendant
    std::string NomeAtendente;
    rtl::TDateTime DataHoraChegada = 0;
    std::string Identificacao;          // the comanda
    int QtdPagantes = 0;
    rtl::Currency ValorItens;           // items but the tip
    rtl::Currency ValorDesconto;
    std::string ItemGorjeta;
    int QtdPagamentos = 0;
    rtl::Currency ValorRecebido;

    bool AdicionarGorjeta() const { return FAdicionarGorjeta; }
    // Off also clears the rate.
    void SetAdicionarGorjeta(bool v);
    double TaxaGorjeta() const { return FTaxaGorjeta; }
    // 0 while the tip is not added.
    void SetTaxaGorjeta(double v);

    // (items - discount) x rate / 100, to cents, halves away from zero.
    rtl::Currency ValorGorjeta() const;
    rtl::Currency ValorAPagar() const;
    // "Disponível", "Ocupada", "Indisponível".
    std::string DescricaoSituacao() const;
    // Back to free: the service's figures go, the table's settings stay.
    bool Limpar();

    // The attendant's name as the tiles show it: up to the first space, or
    // the second when the first word has at most two characters.
    static std::string NomeCurto(const std::string& Nome);

private:
    int FNumero;
    bool FAdicionarGorjeta = false;
    double FTaxaGorjeta = 0;
};

}  // namespace quarv
