.RECIPEPREFIX = >
all:
        echo hi
