#pragma once
// The About window: the program's version, the company and station figures,
// and the check for a newer version at the maker's version service.
#include <functional>
#include <string>

#include "common/Atualizador.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TFormSobre : public ui::TForm {
public:
    TFormSobre(ui::TComponent* AOwner, TDadosSobre dados);
    ui::TLabel* lblProduto;
    ui::TLabel* lblVersao;       // "Versão " + ProductVersion
    ui::TLabel* lblCompilacao;   // "Compilação " + FileVersion
    ui::TLabel* lblCNPJ;
    ui::TLabel* lblNome;
    ui::TLabel* lblTerminais;
    ui::TLabel* lblUsuarios;
    ui::TLabel* lblBanco;
    ui::TLabel* lblTamanho;
    ui::TButton* btnAtualizacao;   // "Procurar &atualização"
    ui::TButton* btnOK;
    // The program's versions (the running program's unless set).
    std::string VersaoProduto, VersaoArquivo;
    // Asks the version service for the version after versaoDesejada; true
    // when an installer was started and the program must terminate.
    bool ProcurarAtualizacao(const std::string& versaoDesejada, bool interativo);

private:
    void FormCreate();
    TDadosSobre FDados;
};

// What the About window shows of the connected database (the main data
// module's): the company's CNPJ/CPF, the user's name cut at its first word,
// the stations and users active in the last 30 days, the database's file
// name and size. Empty figures without a connection.
TDadosSobre DadosSobreDoModulo();
// Makes the main menu's "&Sobre..." open the About window on those figures,
// with the hand-over of a downloaded installer the main window registers.
void RegistrarJanelaSobre();
void RegistrarEntregaAtualizacao(std::function<void(const std::string& arquivo, const std::string& versao)> entrega);
// The active-terminals window ("Terminais ativos"), modal, for a Master user
// only ("Usuário sem permissão para esta operação" otherwise); the window is
// the screen registered as "TFormTerminaisAtivos".
void MostrarTerminaisAtivos();

// Creates the About window hidden, runs the check and frees it.
bool MostrarSobreEAtualizar(TDadosSobre dados, const std::string& versaoDesejada, bool interativo);

}  // namespace quarv
