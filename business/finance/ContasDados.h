#pragma once
// The company's money accounts (CONTAS): bank, cash and other accounts, with
// the boleto wallets of each (CARTEIRAS_BANCARIAS) and the user groups that
// may use it (CONTA_GRUPO). Account 99999 is the cash desk, "CAIXA". Every
// screen that moves money picks one of these accounts through a module of
// this register, whose options decide which accounts it offers.
#include <functional>
#include <memory>
#include <string>

#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/StringList.h"
#include "registers/GruposDados.h"

namespace quarv {

class TDMBancos;
class TDMPessoas2;

class TDMContas : public TDMCadastro1xNQUARV {
public:
    // Opcao non-zero: no upper-level account look-up of its own (the one
    // the register owns is created so).
    explicit TDMContas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr, int Opcao = 0);
    ~TDMContas() override;

    db::TIBDataSet dstContaGrupo;   // CONTA_GRUPO rows of the account, saved with it

    int FOpcao = 0;
    bool FIncluirContaCaixa = true;
    bool FMostrarSaldos = true;
    bool FMostrarInativos = false;
    bool FIncluirSemNumero = false;
    bool FIncluirTipoB = true;
    bool FIncluirTipoC = true;
    bool FIncluirTipoO = true;
    int FGrauMaximo = 5;           // "plano_contas.grau_maximo"
    std::string FClassOwner;               // the upper level's classification as the code gives it
    TDMBancos* FDMBancos = nullptr;        // owned
    TDMPessoas2* FDMPessoas = nullptr;     // owned: holders and institutions
    TDMContas* FDMContaSuperior = nullptr; // owned (Opcao 0 only)
    // The bank, holder and institution of the account: a typed code shows
    // its name, a typed name searches for its code (the name shown is always
    // the one a valid code gives).
    std::unique_ptr<TCampoEstrangeiro> FBanco, FTitular, FInstituicao;

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    // A bank account's number and agency typed with their digit as the bank
    // prints them ("45678-2", "0321-9") are split into their digit fields
    // first; each wallet is then held to what a printed boleto of it needs.
    void PostarDataSets() override;

    void SetIncluirContaCaixa(bool v) { FIncluirContaCaixa = v; }
    void SetMostrarSaldos(bool v);
    void SetMostrarInativos(bool v) { FMostrarInativos = v; }
    void SetIncluirSemNumero(bool v) { FIncluirSemNumero = v; }
    void SetIncluirTipoB(bool v) { FIncluirTipoB = v; }
    void SetIncluirTipoC(bool v) { FIncluirTipoC = v; }
    void SetIncluirTipoO(bool v) { FIncluirTipoO = v; }
    // Only the account types among the letters ("C", "B", "O").
    void SetTiposConta(const std::string& Tipos) {
        FIncluirTipoC = Tipos.find('C') != std::string::npos;
        FIncluirTipoB = Tipos.find('B') != std::string::npos;
        FIncluirTipoO = Tipos.find('O') != std::string::npos;
    }

    // By code (Codigo >= 0), by number (Codigo < 0 and a number), or through
    // the search window (neither; false when cancelled). Codigo and Numero
    // receive the first match (0 and "" for none); the data set is closed.
    bool SelecionarConta(int& Codigo, std::string& Numero);
    // The layout variants of the current account's bank (the caller owns them).
    std::unique_ptr<rtl::TStringList> PadroesDoBanco();
    // A new bank account registered while cash methods of the bank kind have
    // none of their own (a new database's cards, PIX and deposit): the user
    // is asked whether they take it as theirs ("(pré-definida)").
    void OferecerContaAsFormas();
    bool GrupoTemAcesso(char Grupo);
    void DefinirAcessoGrupo(char Grupo, int Nivel);
    // The searches of the form's look-ups (only while editing).
    void PesquisarContaSuperior();
    void PesquisarBanco();
    void PesquisarTitular();
    void PesquisarInstituicao();
    // Online boleto and PIX settings of the account: not in this version.
    void ConfigurarIntegracaoBoleto();
    void ConfigurarIntegracaoPIX();

private:
    void separarDigitos();
    void conferirCarteiras();
    bool emEdicao() const;
    void abrirDetalhes();
    void validarOwner(db::TField& Campo);
    void validarClassOwner(db::TField& Campo);
    void ajustarAnalitica();
    void reabrirCom(const std::string& sql, const std::function<void()>& parametros);
};

// The wallets and agreements of an account, the variants of a bank and of
// the bank of an account (new lists, owned by the caller).
// The online boleto and PIX settings dialogs the register opens (after its
// full-access check) on its current account and wallet, registered by their
// windows' unit.
struct TDialogosIntegracaoConta {
    std::function<void(TDMContas&)> Boleto, PIX;
};
void RegistrarDialogosIntegracaoConta(TDialogosIntegracaoConta Dialogos);

// The first start of a new database: the cash methods of the bank kind
// without an account (its cards, PIX and deposit) are offered the shop's one
// bank account, or, with none yet, the accounts window (AbrirContas) to
// register it.
void ProporContaAsFormasNoInicio(db::TIBDatabase* BancoDados, const std::function<void()>& AbrirContas);

std::unique_ptr<rtl::TStringList> CarteirasBancarias(int Conta, db::TIBDatabase* BancoDados = nullptr);
std::unique_ptr<rtl::TStringList> ConveniosBancarios(int Conta, db::TIBDatabase* BancoDados = nullptr);
std::unique_ptr<rtl::TStringList> PadroesCarteira(const std::string& NumBanco);
std::unique_ptr<rtl::TStringList> PadroesCarteiraConta(int Conta, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
