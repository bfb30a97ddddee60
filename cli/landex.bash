# bash completion for landex: its commands, each command's options, and files or folders where a
# command takes paths (one reply a line, so paths with blanks stay whole).

_landex()
{
    local cur prev command word i
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands="import find search info card export config verify stale history diff register grep gis"

    command=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            -*) ;;
            *) command=$word; break ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        fi
        return 0
    fi

    local options
    case $command in
        import) options="--quiet --json --help" ;;
        find | search) options="--null --json --help" ;;
        info) options="--json --help" ;;
        card) options="--html --text --help" ;;
        export) options="--to --number --mask --xml --zip --quiet --help" ;;
        config) options="--help" ;;
        verify) options="--ca --json --all --help" ;;
        stale) options="--days --mask --as-of --json --help" ;;
        history) options="--json --help" ;;
        diff) options="--json --help" ;;
        register) options="--to --csv --xlsx --per --no-persons --mask --all --help" ;;
        grep) options="--field --json --objects --rescan --help" ;;
        gis) options="--to --format --crs-table --to-crs --newest --no-persons --mask --all --help" ;;
        *) return 0 ;;
    esac

    if [[ $command == export ]]; then
        case $prev in
            --to)
                mapfile -t COMPREPLY < <(compgen -d -- "$cur")
                return 0
                ;;
            --number | --mask) return 0 ;;
        esac
    fi
    if [[ $command == register ]]; then
        case $prev in
            --to)
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                return 0
                ;;
            --per)
                mapfile -t COMPREPLY < <(compgen -W "object right" -- "$cur")
                return 0
                ;;
            --mask) return 0 ;;
        esac
    fi
    if [[ $command == grep && $prev == --field ]]; then
        mapfile -t COMPREPLY < <(compgen -W "any address holder use category number" -- "$cur")
        return 0
    fi
    if [[ $command == gis ]]; then
        case $prev in
            --to | --crs-table)
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                return 0
                ;;
            --format)
                mapfile -t COMPREPLY < <(compgen -W "gpkg shp geojson kml dxf mif fgb" -- "$cur")
                return 0
                ;;
            --to-crs | --mask) return 0 ;;
        esac
    fi
    if [[ $command == verify && $prev == --ca ]]; then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return 0
    fi

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return 0
    fi
    case $command in
        import | info | card | verify | diff | register | gis) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    esac
    return 0
}
complete -o filenames -F _landex landex
