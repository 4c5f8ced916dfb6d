#pragma once
// "Endereços da NFS-e": the member of the company's city (the national
// standard, the city's own member, or for a city the program's table leaves
// open any member and version), then the production and homologation addresses of the
// NFS-e provider of the company's city and every other key its member reads
// to build its namespaces and actions: the service's namespace, the
// messages' namespace, the SOAP action base (each only where the member
// reads it) and the member's keys of its own. The dialog only edits the values; the parameters window
// keeps them and writes them (into the user's city table file) when it saves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/UnitMDialogo.h"

namespace ui {
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

namespace quarv {

struct TEnderecosNFSe;

class TdlgEnderecosNFSe : public TdlgModelo {
public:
    explicit TdlgEnderecosNFSe(ui::TComponent* AOwner = nullptr);
    ~TdlgEnderecosNFSe() override;

    ui::TLabel* lblProvedor = nullptr;
    // The member and its version ("Padrão Nacional" the national standard).
    ui::TComboBox* cbProvedor = nullptr;
    ui::TComboBox* cbVersao = nullptr;
    ui::TEdit* edtProducao = nullptr;
    ui::TEdit* edtHomologacao = nullptr;
    ui::TEdit* edtNameSpace = nullptr;
    ui::TEdit* edtXMLNameSpace = nullptr;
    ui::TEdit* edtSoapAction = nullptr;
    // The member's own keys ("edtChave1" …), made as they are needed.
    std::vector<ui::TEdit*> edtOutras;

    // The values in the edits, the edits the member does not need hidden.
    void Mostrar(const TEnderecosNFSe& Enderecos, const std::string& Provedor);
    // The edits' values into the addresses (the hidden ones left alone).
    void Ler(TEnderecosNFSe& Enderecos) const;
    // The keys of another member and version chosen (from the tables, as
    // that member reads them).
    std::function<TEnderecosNFSe(const std::string& Provedor, const std::string& Versao)> Recarregar;

private:
    void escolher(bool Provedor);
    std::unique_ptr<TEnderecosNFSe> FMostrados;   // as last shown (the member's flags with them)
};

// Shows the dialog over the addresses; OK takes what was typed, Cancel
// changes nothing. True on OK.
// Another member chosen shows its keys, from `Recarregar`.
bool EditarEnderecosNFSe(TEnderecosNFSe& Enderecos, const std::string& Provedor, ui::TComponent* Dono = nullptr,
                         std::function<TEnderecosNFSe(const std::string&, const std::string&)> Recarregar = {});

}  // namespace quarv
